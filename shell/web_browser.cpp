#include "shell/web_browser.h"

#include <QScreen>
#include <QVBoxLayout>

#include "shell/web_pane.h"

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
    resize(870, 959);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    wbInfo->SetNewWindowHandler([owner] { return OpenPopupBrowser(owner); });
}

TWebPane* OpenPopupBrowser(QWidget* owner)
{
    auto* browser = new THalvexWebBrowser(owner);
    browser->show();
    return browser->wbInfo;
}
