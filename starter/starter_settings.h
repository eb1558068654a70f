#pragma once
// Where the starter finds its update server.
#include <QString>

// The base address from the build, or from [Update] BaseURL of the settings file beside the starter;
// always ending in "/".
QString ConfiguredUpdateBase(const QString& settingsPath);
// The base address of a run: in test mode the folder "test/" below it.
QString UpdateBaseURL(const QString& base, bool testMode);
// [Update] StallSeconds of the settings file beside the starter: how long a transfer may move no byte
// before it counts as an unreachable server (120 by default).
int ConfiguredStallSeconds(const QString& settingsPath);
