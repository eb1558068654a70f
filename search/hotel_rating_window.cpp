#include "search/hotel_rating_window.h"

#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "search/rating_rules.h"
#include "ui/exception_guard.h"
#include "xmlclient/hotel_ratings.h"

QPointer<TFHotelbewertung> FHotelbewertung;

void ReleaseHotelbewertung()
{
    if (FHotelbewertung) {
        FHotelbewertung->hide();
        FHotelbewertung->deleteLater();
    }
    FHotelbewertung = nullptr;
}

namespace {

QFrame* Separator(QWidget* parent, const QString& name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(5);
    return line;
}

}  // namespace

TFHotelbewertung::TFHotelbewertung()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FHotelbewertung"));
    setWindowTitle(QStringLiteral("Hotelbewertung"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(221, 219, 210));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setMouseTracking(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setFrameShape(QFrame::Box);
    sPanel1->setMouseTracking(true);
    sPanel1->installEventFilter(this);
    outer->addWidget(sPanel1);

    QFont small = font();
    small.setPointSizeF(8);
    sPanel1->setFont(small);
    auto* grid = new QGridLayout(sPanel1);
    grid->setContentsMargins(6, 4, 22, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);

    struct Row { const char* caption; const char* name; QLabel** label; };
    const Row rows[] = {
        {"Anzahl der Bewertungen:", "LbAnz", &LbAnz}, {"Gesamtbewertung:", "LbGes", &LbGes},
        {"Weiterempfehlung:", "LbEmf", &LbEmf},       {"Hotel:", "LbHtl", &LbHtl},
        {"Service:", "LbSvc", &LbSvc},                {"Lage:", "LbLoc", &LbLoc},
        {"Gastronomie:", "LbFod", &LbFod},            {"Zimmer:", "LbRom", &LbRom},
        {"Sport / Unterhaltung:", "LbLsr", &LbLsr},
    };
    int line = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Thin panels part the count from the overall values and those from the details.
        if (i == 1 || i == 3)
            grid->addWidget(Separator(sPanel1, QStringLiteral("sPanel%1").arg(i == 1 ? 2 : 3)), line++, 0, 1, 2);
        auto* caption = new QLabel(QString::fromUtf8(rows[i].caption), sPanel1);
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto* value = new QLabel(i == 0 ? QStringLiteral("0") : QStringLiteral("0 %"), sPanel1);
        value->setObjectName(QString::fromLatin1(rows[i].name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        *rows[i].label = value;
        ++line;
    }
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(0, 1);
    setFixedSize(203, 150);
    // The close button sits in the top right corner, over the panel's margin.
    MainCloseBtn = new QToolButton(sPanel1);
    MainCloseBtn->setObjectName(QStringLiteral("MainCloseBtn"));
    MainCloseBtn->setText(QStringLiteral(" x"));
    MainCloseBtn->setToolTip(QStringLiteral("Hotelbewertung schließen."));
    MainCloseBtn->setAutoRaise(true);
    MainCloseBtn->setGeometry(width() - 20, 2, 18, 16);
    MainCloseBtn->raise();
    connect(MainCloseBtn, &QToolButton::clicked, this, [this] { Guarded([this] { MainCloseBtnClick(); }); });
}

void TFHotelbewertung::showEvent(QShowEvent* event)
{
    FitToTexts();
    QWidget::showEvent(event);
}

void TFHotelbewertung::FitToTexts()
{
    // The skin in force may draw larger than the plain look: the pop-up grows to what its texts need.
    for (QWidget* part : findChildren<QWidget*>())
        part->ensurePolished();
    const QSize button = MainCloseBtn->sizeHint();
    QLayout* grid = MainCloseBtn->parentWidget()->layout();
    QMargins margins = grid->contentsMargins();
    margins.setRight(std::max(margins.right(), button.width() + 4));
    grid->setContentsMargins(margins);
    setFixedSize(QSize(203, 150).expandedTo(sizeHint()));
    MainCloseBtn->setGeometry(width() - button.width() - 2, 2, button.width(), button.height());
}

std::array<QLabel*, 9> TFHotelbewertung::ValueLabels() const
{
    return {LbAnz, LbGes, LbEmf, LbHtl, LbSvc, LbLoc, LbFod, LbRom, LbLsr};
}

void TFHotelbewertung::ShowBewertung(int Gid)
{
    THotelbewertungsRec rating;
    GetHotelbewertung(Gid, rating);
    ShowBewertung(rating);
}

void TFHotelbewertung::ShowBewertung(const THotelbewertungsRec& Rating)
{
    const auto figures = RatingFigures(Rating);
    const auto labels = ValueLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setText(figures[i].Text);
        QPalette p = labels[i]->palette();
        p.setColor(QPalette::WindowText, figures[i].Colour.isValid() ? figures[i].Colour : QColor(Qt::black));
        labels[i]->setPalette(p);
    }
    update();
}

void TFHotelbewertung::MainCloseBtnClick()
{
    // Hidden only: the pop-up stays in FHotelbewertung, so the same row does not show it again.
    hide();
}

void TFHotelbewertung::FormMouseMove()
{
    if (FHotelbewertung == this)
        ReleaseHotelbewertung();
}

void TFHotelbewertung::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    Guarded([this] { FormMouseMove(); });
}

bool TFHotelbewertung::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched->objectName() == u"sPanel1")
        Guarded([this] { FormMouseMove(); });
    return QWidget::eventFilter(watched, event);
}
