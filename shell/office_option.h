#pragma once
// The general option "HalvexOffice" of "Options.ini" in the program's folder: booking numbers go to
// the back-office program. Read once at start; saving the options changes it at the next start.
#include <QString>

// A boolean option text: "true"/"false" in any letter case, or a number (non-zero is true);
// anything else, and an absent key, is false.
bool OptionFlag(const QString& value);

// "Options.ini" beside the program file.
QString OptionsIniPath();
// [Allgemein] HalvexOffice of that file.
bool ReadHalvexOfficeOption();
