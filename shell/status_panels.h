#pragma once
// What the main window's status bar shows and which pop-up menu a right click on it opens; the
// window-size presets of that menu.
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

inline constexpr int kStatusPanelCount = 8;
inline constexpr int kStatusPanelPadding = 25;   // a panel is its text's width plus this

struct TStatusInputs {
    QString ProductName;
    QString FileVersion;
    QString User;
    QString Server;
    QString Script;
    bool TestMode = false;
    QDateTime Now;
    QSize WindowSize;
};

// The eight panel texts; the server and script panels are empty outside test mode.
QStringList StatusPanelTexts(const TStatusInputs& inputs);
// "05. März 2024"
QString StatusDateText(const QDate& date);
QString StatusTimeText(const QTime& time);
QString ResolutionText(const QSize& size);   // "Auflösung: 1024 x 768    "

enum class TStatusMenu { Aufloesung, Server, Script };
// The menu for a click at x pixels from the bar's left edge, given the panel widths.
TStatusMenu StatusMenuAt(int x, const QList<int>& widths);

struct TSizePreset {
    const char* Name;      // the menu item's name
    QSize Size;
    int MinWidth, MaxWidth, MinHeight, MaxHeight;   // the window sizes that mark the item
};
// In menu order: 1280 x 1024, 1280 x 960, 1152 x 864, 1024 x 768, 800 x 600.
const QList<TSizePreset>& SizePresets();
// The preset whose range holds the size (its index in SizePresets), else -1.
int MarkedSizePreset(const QSize& windowSize);
// The top-left corner that centres a window of size on a screen of screenSize.
QPoint CenteredPosition(const QSize& screenSize, const QSize& size);

struct TTestMenuItem {
    QString Name;      // "Server" or "Script" + the line's name
    QString Caption;   // the line's value
};
// One item per name=value line of the section; prefix is "Server" or "Script".
QList<TTestMenuItem> TestMenuItems(const QString& iniPath, const QString& section, const QString& prefix);
