#pragma once
// Swaps in the new starter file that the starter left in the program folder.
#include <QString>

// In folder: "kvxstarter.exe" -> "kvxstarter.exe.bak", "kvxstarter.down" -> "kvxstarter.exe",
// "kvxstarter.down" and its check "kvxstarter.down.crc" deleted. On failure shows "Update nicht
// erfolgreich." and raises EOSError. A "kvxstarter.down" that is not complete is deleted without a
// swap: the same box, and PlatformError naming it.
void StarterUpdate(const QString& folder);
