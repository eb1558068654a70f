/*
 * Turns plain values into the status bar's texts and answers questions about its geometry without
 * touching a widget. StatusPanelTexts fixes the panel order and StatusMenuAt depends on it:
 * indexes 5 and 6 are the server and script panels, so moving a panel means changing both.
 * MarkedSizePreset returns an index into SizePresets, so the row order of that table counts as
 * well. TestMenuItems is the one function here that reads a file.
 */
#include "shell/status_panels.h"

#include <QLocale>
#include <cmath>

#include "platform/ini_file.h"

QString StatusDateText(const QDate& date) {
    return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("dd. MMMM yyyy"));
}

QString StatusTimeText(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString ResolutionText(const QSize& size) {
    return QStringLiteral("Auflösung: %1 x %2    ").arg(size.width()).arg(size.height());
}

QStringList StatusPanelTexts(const TStatusInputs& inputs) {
    return {inputs.ProductName,
            StatusDateText(inputs.Now.date()),
            StatusTimeText(inputs.Now.time()),
            QStringLiteral("Version: ") + inputs.FileVersion,
            QStringLiteral("Benutzer: ") + inputs.User,
            inputs.TestMode ? QStringLiteral("Server: ") + inputs.Server : QString(),
            inputs.TestMode ? QStringLiteral("Script: ") + inputs.Script : QString(),
            ResolutionText(inputs.WindowSize)};
}

// sum(k) is the right edge of panel k. With eight widths of 100, x = 500 to 599 gives Server, the
// shared edge 600 to 700 gives Script, and 701 falls through to the size menu.
TStatusMenu StatusMenuAt(int x, const QList<int>& widths) {
    const auto sum = [&widths](int k) {
        int s = 0;
        for (int i = 0; i <= k && i < widths.size(); ++i)
            s += widths[i];
        return s;
    };
    // At the border of the two test panels the script menu wins.
    if (sum(5) <= x && x <= sum(6))
        return TStatusMenu::Script;
    if (sum(4) <= x && x <= sum(5))
        return TStatusMenu::Server;
    return TStatusMenu::Aufloesung;
}

const QList<TSizePreset>& SizePresets() {
    static const QList<TSizePreset> presets = {
        {"Auflsung1280x10241", {1280, 1024}, 1265, 1300, 1015, 1030},
        {"Auflsung121", {1280, 960}, 1265, 1300, 950, 970},
        {"Auflsung1152x8641", {1152, 864}, 1145, 1160, 855, 872},
        {"Auf1", {1024, 768}, 1015, 1030, 760, 780},
        {"Auflsung800x6001", {800, 600}, 790, 810, 590, 610},
    };
    return presets;
}

int MarkedSizePreset(const QSize& size) {
    const QList<TSizePreset>& presets = SizePresets();
    for (int i = 0; i < presets.size(); ++i) {
        const TSizePreset& p = presets[i];
        if (p.MinWidth <= size.width() && size.width() <= p.MaxWidth && p.MinHeight <= size.height() &&
            size.height() <= p.MaxHeight)
            return i;
    }
    return -1;
}

// Halves round away from zero: 1367 - 1280 leaves 87, so x is 43.5 and becomes 44. A window larger
// than the screen gets a negative corner.
QPoint CenteredPosition(const QSize& screenSize, const QSize& size) {
    return {static_cast<int>(std::lround((screenSize.width() - size.width()) / 2.0)),
            static_cast<int>(std::lround((screenSize.height() - size.height()) / 2.0))};
}

QList<TTestMenuItem> TestMenuItems(const QString& iniPath, const QString& section, const QString& prefix) {
    const IniFile ini(iniPath);
    QList<TTestMenuItem> items;
    for (const QString& key : ini.ReadSection(section))
        items.append({prefix + key, ini.ReadString(section, key)});
    return items;
}
