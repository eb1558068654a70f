#pragma once
// Each program carries its version as INI text ([VersionInfo] FileVersion, ProductVersion,
// ProductName, FileDescription, CompanyName, InternalName, OriginalFilename, LegalCopyright) in a
// fixed-size ELF section ".halvex_version". The reader takes it from any file without running it.
#include <QString>
#include <cstddef>

inline constexpr std::size_t kVersionBlockSize = 4096;
inline constexpr const char* kVersionSectionName = ".halvex_version";

// The raw INI text of the file's block; empty when the file is missing, no ELF file or has no block.
QString ReadVersionBlock(const QString& filePath);
// One entry ("FileVersion", "ProductName", ...); empty when missing.
QString ReadVersionValue(const QString& filePath, const QString& key);
// Rewrites the block of an existing file in place (tests and the build of update archives use it).
// False when the file has no block or the text does not fit.
bool WriteVersionBlock(const QString& filePath, const QString& iniText);
// The running program's own block.
QString OwnVersionValue(const QString& key);
