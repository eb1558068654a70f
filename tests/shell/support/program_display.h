#pragma once
// An X screen of a given size with a window manager, for tests that start the real program on it;
// gone with the object. The X tools read the windows the program shows.
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// Runs an X tool on display and gives its standard output.
QString RunTool(const QString& display, const QString& program, const QStringList& arguments);
// The first line the started process writes, without its line end; empty when none came in time.
QByteArray FirstLine(QProcess& process, int ms);

class ProgramDisplay {
public:
    ProgramDisplay(int width, int height) : Width(width), Height(height) {}
    ~ProgramDisplay();
    // False when the server, the window manager or a tool is missing (Missing() names the tool).
    bool Start();

    QString Root(const QString& property) const;
    // The client windows from bottom to top.
    QStringList Stacking() const;
    QString Title(const QString& id) const;
    bool Maximised(const QString& id) const;
    // The window's rectangle on the screen, without its frame.
    QRect Geometry(const QString& id) const;
    // The first client window titled title, in the stacking order; empty when none.
    QString WindowTitled(const QString& title) const;
    // Runs xdotool on this display.
    QString Xdotool(const QStringList& arguments) const { return RunTool(Name, QStringLiteral("xdotool"), arguments); }
    QString Missing() const { return FMissing; }

    const int Width;
    const int Height;
    QString Name;

private:
    bool StartOnce();
    void Stop();

    QProcess FServer;
    QProcess FManager;
    QString FMissing;
};
