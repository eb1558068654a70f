/*
 * Works out where updates come from and how long a transfer may stall, using built-in defaults
 * where the settings file gives no usable value.
 */
#include "starter/starter_settings.h"

#include "platform/ini_file.h"

QString ConfiguredUpdateBase(const QString& settingsPath) {
    QString base = QStringLiteral(HALVEX_UPDATE_BASE);
    if (!settingsPath.isEmpty()) {
        const IniFile ini(settingsPath);
        const QString configured = ini.ReadString(QStringLiteral("Update"), QStringLiteral("BaseURL"));
        if (!configured.isEmpty())
            base = configured;
    }
    // File names are appended to the base directly, so without the slash version.txt would run
    // into the last path segment.
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

QString UpdateBaseURL(const QString& base, bool testMode) {
    return testMode ? base + QStringLiteral("test/") : base;
}

int ConfiguredStallSeconds(const QString& settingsPath) {
    constexpr int kDefault = 120;
    if (settingsPath.isEmpty())
        return kDefault;
    const int configured = IniFile(settingsPath).ReadInteger(QStringLiteral("Update"), QStringLiteral("StallSeconds"), kDefault);
    // Zero and negative values fall back to 120 as well.
    return configured > 0 ? configured : kDefault;
}
