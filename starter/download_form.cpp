#include "starter/download_form.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>

TfrmDownload* frmDownload = nullptr;

namespace {

// The gauge with its percentage: the text is white where the dark blue bar lies under it and dark
// blue on the white rest, so it can be read at every position.
class TGauge : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override {
        static const QColor bar(0x00, 0x00, 0x80);
        QPainter p(this);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        const QRect inner = rect().adjusted(1, 1, -1, -1);
        p.fillRect(inner, Qt::white);
        const qint64 span = qint64(maximum()) - minimum();
        const int filled = span > 0 ? int(inner.width() * (qint64(value()) - minimum()) / span) : 0;
        const QRect done(inner.left(), inner.top(), filled, inner.height());
        p.fillRect(done, bar);
        p.setPen(bar);
        p.drawRect(frame);

        const QString label = text();
        p.save();
        p.setClipRect(done);
        p.setPen(Qt::white);
        p.drawText(inner, Qt::AlignCenter, label);
        p.restore();
        p.setClipRegion(QRegion(inner).subtracted(QRegion(done)));
        p.setPen(bar);
        p.drawText(inner, Qt::AlignCenter, label);
    }
};

// A label keeps its text whole: its font gets smaller until the text fits the label.
void fitText(QLabel* label) {
    QFont font = label->font();
    while (font.pointSizeF() > 6 &&
           (label->sizeHint().width() > label->width() || label->sizeHint().height() > label->height())) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
    }
}

}  // namespace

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
    lblTitel->setGeometry(64, 8, 272, 48);
    lblTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    lblText = new QLabel(QStringLiteral("Es wurde eine neue Programmversion gefunden.\n"
                                        "Bitte haben Sie einen Moment Geduld, während\n"
                                        "das Programm herunter geladen und installiert wird..."),
                         panMain);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    // Below the picture, over the whole width: the three lines need more room than beside it.
    lblText->setGeometry(10, 60, 324, 48);

    pbLoad = new TGauge(panMain);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    pbLoad->setGeometry(10, 112, 323, 17);
    pbLoad->setTextVisible(true);
    pbLoad->setFormat(QStringLiteral("%p%"));

    lblDownloadCaption = new QLabel(QStringLiteral("Download:"), panMain);
    lblDownloadCaption->setObjectName(QStringLiteral("lblDownloadCaption"));
    lblDownloadCaption->setGeometry(10, 136, lblDownloadCaption->sizeHint().width(), 20);

    lblDownload = new QLabel(panMain);
    lblDownload->setObjectName(QStringLiteral("lblDownload"));
    lblDownload->setTextFormat(Qt::PlainText);
    const int after = lblDownloadCaption->geometry().right() + 6;
    lblDownload->setGeometry(after, 136, 334 - after, 20);

    for (QLabel* label : {lblTitel, lblText, lblDownloadCaption})
        fitText(label);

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
