#pragma once
// Swaps in the new starter file that the starter left in the program folder.
#include <QString>

// In folder: "kvxstarter.exe" -> "kvxstarter.exe.bak", "kvxstarter.down" -> "kvxstarter.exe",
// "kvxstarter.down" deleted. On failure shows "Update nicht erfolgreich." and raises EOSError.
void StarterUpdate(const QString& folder);
