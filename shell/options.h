#pragma once
// The general options of the program, kept in "Options.ini" beside the program:
//   [Allgemein]  Callcentermitarbeiter, HalvexOffice   ("true", or the key is absent when off)
#include <QString>

inline constexpr const char* kOptionsFileName = "Options.ini";
inline constexpr const char* kOptionsSection = "Allgemein";
inline constexpr const char* kCallcenterOptionKey = "Callcentermitarbeiter";
inline constexpr const char* kHalvexOfficeOptionKey = "HalvexOffice";

struct TAllgOptions {
    bool Callcentermitarbeiter = false;   // the expedient is required at login
    bool HalvexOffice = false;            // booking numbers go to the back-office program
    bool operator==(const TAllgOptions&) const = default;
};

// "Options.ini" in the program's folder.
QString OptionsIniPath();
// "true"/"false" in any letter case, or a number (non-zero is on); anything else is off.
bool OptionIsOn(const QString& value);
// The value in "Options.ini", empty when absent. Creates an empty file when there is none; raises
// PlatformError when it cannot be created.
QString ReadOption(const QString& section, const QString& key);
TAllgOptions ReadAllgOptions();
// A ticked option writes "true", an unticked one deletes its key. Raises EFileWriteError when the
// file cannot be written.
void SaveAllgOptions(const TAllgOptions& options);
