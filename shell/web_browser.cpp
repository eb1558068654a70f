#include "shell/web_browser.h"

#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "shell/web_pane.h"

QRect PopupBrowserFrame(const QRect& area)
{
    const QSize outer(std::min(870, area.width()), std::min(959, area.height()));
    return QRect(QPoint(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2),
                 outer);
}

THalvexWebBrowser::THalvexWebBrowser(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HalvexWebBrowser"));
    setWindowTitle(QStringLiteral("HalvexPelora - Desktop Edition"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wbInfo = new TWebPane(this);
    wbInfo->setObjectName(QStringLiteral("wbInfo"));
    layout->addWidget(wbInfo);
    PrimeForWebViews(this);
    PlaceOnScreen();
    wbInfo->SetNewWindowHandler([owner] { return OpenPopupBrowser(owner); });
}

void THalvexWebBrowser::PlaceOnScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect outer = PopupBrowserFrame(s->availableGeometry());
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
    // A window's position is that of its frame.
    move(outer.topLeft());
}

void THalvexWebBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    PlaceOnScreen();
    // The window manager tells the frame's size only once the window is mapped: placed again then.
    QTimer::singleShot(150, this, [this] { PlaceOnScreen(); });
}

TWebPane* OpenPopupBrowser(QWidget* owner)
{
    auto* browser = new THalvexWebBrowser(owner);
    browser->show();
    return browser->wbInfo;
}
