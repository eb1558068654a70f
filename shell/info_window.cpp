#include "shell/info_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/info_content.h"
#include "ui/exception_guard.h"

QPointer<TfrmInfo> frmInfo;

TfrmInfo::TfrmInfo(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Info"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setToolTip(QStringLiteral("Zum Schließen bitte in das Fenster klicken."));
    memInfo->viewport()->installEventFilter(this);
    layout->addWidget(memInfo, 1);

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setFrameShape(QFrame::StyledPanel);
    sPanel1->installEventFilter(this);
    auto* panel = new QVBoxLayout(sPanel1);
    panel->setContentsMargins(8, 4, 8, 4);
    lblSchliessen = new QLabel(QStringLiteral("Zum Schließen des Fensters hineinklicken."), sPanel1);
    lblSchliessen->setObjectName(QStringLiteral("lblSchliessen"));
    lblSchliessen->setAlignment(Qt::AlignCenter);
    lblSchliessen->installEventFilter(this);
    panel->addWidget(lblSchliessen);
    chNichtanzeigen = new QCheckBox(QStringLiteral("Dieses Fenster beim nächsten Mal nicht mehr anzeigen"), sPanel1);
    chNichtanzeigen->setObjectName(QStringLiteral("chNichtanzeigen"));
    chNichtanzeigen->hide();
    panel->addWidget(chNichtanzeigen, 0, Qt::AlignHCenter);
    layout->addWidget(sPanel1);
    resize(627, 284);
}

void TfrmInfo::ShowInfo(const TVembaVerifyResponse* Answer, bool FHM)
{
    const TInfoContent content = InfoContent(Answer, FHM);
    FShowsIntroduction = content.Introduction;
    sPanel1->setFixedHeight(content.Introduction ? 68 : 28);
    chNichtanzeigen->setVisible(content.Introduction);
    memInfo->setVerticalScrollBarPolicy(content.Introduction ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memInfo->setPlainText(content.Text);
    if (content.SetCaption)
        setWindowTitle(content.Caption);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TfrmInfo::FormClose()
{
    if (FShowsIntroduction)
        SetFHMInfoHidden(chNichtanzeigen->isChecked());
}

void TfrmInfo::memInfoClick()
{
    close();
}

void TfrmInfo::closeEvent(QCloseEvent* event)
{
    Guarded([this] { FormClose(); });
    // Closing hides: the window is used again.
    hide();
    event->ignore();
}

void TfrmInfo::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window as a click into it does (the window has the focus once shown).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Guarded([this] { memInfoClick(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    repaint();
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == memInfo->viewport() || watched == sPanel1 || watched == lblSchliessen)) {
        Guarded([this] { memInfoClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
