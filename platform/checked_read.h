#pragma once
// Reading the program's own small files: settings, report layouts, skins and saved queries. Only a
// regular file is read, and only up to the size such a file can sensibly have: a FIFO would block
// the program in open() and a device such as /dev/zero would fill its memory.
#include <QByteArray>
#include <QString>

#include <optional>

enum class TFileKind { Settings, Layout, Skin, SavedQuery };
// The largest file of that kind that is read.
qint64 MaxFileBytes(TFileKind kind);

enum class TLinks { Follow, Refuse };

// The bytes of the file at path; std::nullopt when it cannot be opened (missing, no permission).
// Raises PlatformError with a German text naming the file when it is no regular file (or, with
// TLinks::Refuse, a symbolic link), or when it is larger than its kind allows. The checks are made
// on the opened file, so it cannot be swapped between check and read.
std::optional<QByteArray> ReadCheckedFile(const QString& path, TFileKind kind, TLinks links = TLinks::Follow);

// True when path is, after links are followed, a regular file (a list of files offers nothing else).
bool IsRegularFile(const QString& path);
// True when path itself is a symbolic link (whatever it points to, or nothing).
bool IsSymbolicLink(const QString& path);
