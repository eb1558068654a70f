#pragma once
// The pop-up browser window that takes the new windows pages open. Closing it frees it.
#include <QMargins>
#include <QRect>
#include <QWidget>

class TWebPane;

class THalvexWebBrowser : public QWidget {
    Q_OBJECT
public:
    // owner: the window the pop-up belongs to; it is freed with it at the latest.
    explicit THalvexWebBrowser(QWidget* owner);

    TWebPane* wbInfo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PlaceOnScreen();
};

// The pop-up's outer rectangle (frame included): 870 x 959, centred in area, and no larger than
// area, so that its title bar and its bottom edge stay on a smaller screen.
QRect PopupBrowserFrame(const QRect& area);

// A new pop-up browser of owner, shown; gives the pane that shows the new window. New windows of
// its own pages open further pop-ups.
TWebPane* OpenPopupBrowser(QWidget* owner);
