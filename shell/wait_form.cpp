#include "shell/wait_form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

TFWaitForm* FWaitForm = nullptr;

TFWaitForm::TFWaitForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FWaitForm"));
    setWindowTitle(QStringLiteral("Bitte warten..."));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sPanel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);
    outer->addWidget(panel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(14);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(35, 35);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(35, 35));
    layout->addWidget(picture);
    Label1 = new QLabel(QStringLiteral("Bitte warten..."), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = Label1->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    Label1->setFont(font);
    layout->addWidget(Label1, 1);
    setFixedSize(259, 54);
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                       : screen()                  ? screen()->availableGeometry()
                                                   : QRect();
    if (area.isValid())
        move(area.center() - rect().center());
}

TWaitFormGuard::TWaitFormGuard(QWidget* owner)
{
    if (FWaitForm)
        return;
    FWaitForm = new TFWaitForm(owner);
    FOwns = true;
    FWaitForm->show();
    FWaitForm->raise();
    FWaitForm->repaint();
    // The window system maps a new window through the event loop; once is enough to see it painted
    // before the request blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FWaitForm->repaint();
}

TWaitFormGuard::~TWaitFormGuard()
{
    if (!FOwns)
        return;
    delete FWaitForm;
    FWaitForm = nullptr;
}
