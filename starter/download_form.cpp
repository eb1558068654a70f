#include "starter/download_form.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>

TfrmDownload* frmDownload = nullptr;

TfrmDownload::TfrmDownload(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmDownload"));
    setFixedSize(344, 168);
    setFocusPolicy(Qt::NoFocus);

    panMain = new QFrame(this);
    panMain->setObjectName(QStringLiteral("panMain"));
    panMain->setGeometry(0, 0, 344, 168);
    panMain->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panMain->setLineWidth(3);
    panMain->setAutoFillBackground(true);
    QPalette white = panMain->palette();
    white.setColor(QPalette::Window, Qt::white);
    panMain->setPalette(white);

    imgUpdate = new QLabel(panMain);
    imgUpdate->setObjectName(QStringLiteral("imgUpdate"));
    imgUpdate->setGeometry(8, 8, 48, 48);
    imgUpdate->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(48, 48));

    lblTitel = new QLabel(QStringLiteral("Update gefunden"), panMain);
    lblTitel->setObjectName(QStringLiteral("lblTitel"));
    QFont titleFont(QStringLiteral("Arial"), 14);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    lblTitel->setFont(titleFont);
    lblTitel->setGeometry(64, 8, 272, 28);

    lblText = new QLabel(QStringLiteral("Es wurde eine neue Programmversion gefunden.\n"
                                        "Bitte haben Sie einen Moment Geduld, während\n"
                                        "das Programm herunter geladen und installiert wird..."),
                         panMain);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    lblText->setGeometry(64, 40, 272, 60);

    pbLoad = new QProgressBar(panMain);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    pbLoad->setGeometry(10, 112, 323, 17);
    pbLoad->setTextVisible(true);
    pbLoad->setFormat(QStringLiteral("%p%"));
    pbLoad->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #000080; }"));

    lblDownloadCaption = new QLabel(QStringLiteral("Download:"), panMain);
    lblDownloadCaption->setObjectName(QStringLiteral("lblDownloadCaption"));
    lblDownloadCaption->setGeometry(10, 136, 70, 20);

    lblDownload = new QLabel(panMain);
    lblDownload->setObjectName(QStringLiteral("lblDownload"));
    lblDownload->setTextFormat(Qt::PlainText);
    lblDownload->setGeometry(80, 136, 250, 20);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

void TfrmDownload::FormCreate() {
    FMaxBytes = 0;
    FBytesRead = 0;
    // A range of 0..0 would make the bar a busy indicator.
    pbLoad->setRange(0, 1);
    pbLoad->setValue(0);
}

void TfrmDownload::SetMaxBytes(int value) {
    FMaxBytes = value;
    pbLoad->setRange(0, std::max(value, 1));
    pbLoad->setValue(0);
}

void TfrmDownload::AddBytes(int count) {
    // The gauge stops at its maximum while the label goes on counting beyond it.
    const qint64 position = qint64(pbLoad->value()) + count;
    pbLoad->setValue(int(std::clamp<qint64>(position, pbLoad->minimum(), pbLoad->maximum())));
    pbLoad->repaint();
    FBytesRead += count;
    lblDownload->setText(QStringLiteral("%1 von %2 Bytes").arg(FBytesRead).arg(FMaxBytes));
    if (frmDownload)
        frmDownload->repaint();
    // Nothing else runs during a download; let the window system paint what changed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
