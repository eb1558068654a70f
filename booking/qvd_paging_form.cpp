/*
 * Builds a frameless, always-on-top text window with a narrow button column at its right edge. The
 * close button, Escape and a click into the text all end in close(), which closeEvent turns into
 * hiding, so the widget and its text outlive each dismissal. The arrow buttons lie outside any
 * layout and are placed by hand on each resize.
 */
#include "booking/qvd_paging_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "ui/exception_guard.h"

TfrmQVDPaging::TfrmQVDPaging(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmQVDPaging"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(688, 296);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setFrameShape(QFrame::NoFrame);
    memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memInfo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    // A QPlainTextEdit receives its mouse events at the viewport, not at the edit itself, so the
    // filter has to sit there.
    memInfo->viewport()->installEventFilter(this);
    layout->addWidget(memInfo, 1);

    panButtons = new QFrame(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    panButtons->setFixedWidth(20);
    pbClose = new QPushButton(panButtons);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    pbClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    pbClose->setGeometry(0, 0, 20, 21);
    pbBack = new QPushButton(panButtons);
    pbBack->setObjectName(QStringLiteral("pbBack"));
    pbBack->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    pbForward = new QPushButton(panButtons);
    pbForward->setObjectName(QStringLiteral("pbForward"));
    pbForward->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    layout->addWidget(panButtons);

    ConnectGuarded(pbClose, &QPushButton::clicked, this, [this] { pbCloseClick(); });
    ConnectGuarded(pbBack, &QPushButton::clicked, this, [this] { pbBackClick(); });
    ConnectGuarded(pbForward, &QPushButton::clicked, this, [this] { pbForwardClick(); });
    hide();
}

void TfrmQVDPaging::closeEvent(QCloseEvent* event) {
    // Closing only hides the form; the main window releases it at the end.
    hide();
    // The ignored event makes close() return false, although the window has gone from the screen.
    event->ignore();
}

void TfrmQVDPaging::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through the button's guarded connection, the same path as a mouse click.
        pbClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmQVDPaging::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memInfo->viewport() && event->type() == QEvent::MouseButtonRelease)
        Guarded([this] { memInfoClick(); });
    return QWidget::eventFilter(watched, event);
}

void TfrmQVDPaging::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panButtonsResize();
}

void TfrmQVDPaging::panButtonsResize() {
    // The space below the close button and a one-pixel gap is halved: a height of 296 and a
    // 21-pixel button give (296 - 21 - 1) / 2 = 137, so back starts at 22 and forward at 159. A
    // very low window makes h negative, hence the qMax below.
    const int h = (height() - pbClose->height() - 1) / 2;
    pbBack->setGeometry(0, pbClose->height() + 1, panButtons->width(), qMax(0, h));
    pbForward->setGeometry(0, pbBack->y() + pbBack->height(), panButtons->width(), qMax(0, h));
}
