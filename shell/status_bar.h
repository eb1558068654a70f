#pragma once
// The main window's status bar: eight panels refreshed once a second, the pop-up menu for the
// window's size and state and, in test mode, the menus that switch the service host and script.
#include <QAction>
#include <QList>
#include <QMenu>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>

#include "shell/frame_host.h"
#include "shell/status_panels.h"

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // window: the main window whose size the bar shows and changes.
    TStatusBar(QWidget* window, THalvexHost& host);

    QTimer* Timer1 = nullptr;
    QMenu* PopupAufloesung = nullptr;
    QAction* FensterstatusMaximiert1 = nullptr;
    QAction* FensterstatusMinimiert1 = nullptr;
    QList<QAction*> SizeItems;   // in the order of SizePresets()
    QMenu* PopUpServer = nullptr;
    QMenu* PopUpScript = nullptr;

    QString PanelText(int panel) const { return FTexts.value(panel); }
    int PanelWidth(int panel) const { return FWidths.value(panel); }

    void Timer1Timer();
    // Chooses the pop-up menu for the mouse at x.
    void sStatusBar1MouseMove(int x);
    QMenu* CurrentPopup() const { return FPopup; }
    void PopupAufloesungPopup();
    void FensterstatusMaximiert1Click();
    void FensterstatusMinimiert1Click();
    void SizeItemClick(int preset);
    // Test mode: the items of [Server] and [Skripte] of the program's settings file.
    void FillTestMenus();
    void TestMenuClick(QAction* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FillTestMenu(QMenu* menu, const QString& section, const QString& prefix);

    QWidget* FWindow;
    THalvexHost& FHost;
    QStringList FTexts;
    QList<int> FWidths;
    QMenu* FPopup = nullptr;
};
