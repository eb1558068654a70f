/*
 * Builds a result page: a splitter with the region tree beside the hotel list on top, and a strip
 * of fixed height with the date grid and the offer buttons below. The constructor creates the
 * widgets and Qt's parent chain owns them, so the member pointers stay valid as long as the frame
 * lives. No signals are connected here; that is left to the embedding code, which reaches the
 * public members. The radio buttons share one ordered array, which sets both their place on screen
 * and the number CheckedOfferKind returns.
 */
#include "search/result_frame.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

TframKVXData::TframKVXData(const QString& name, QWidget* parent) : QFrame(parent)
{
    // Inner names such as grdMain repeat in every instance, so this outer name is what tells two
    // embedded frames apart.
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);

    sSplitter1 = new QSplitter(Qt::Horizontal, this);
    sSplitter1->setObjectName(QStringLiteral("sSplitter1"));
    sSplitter1->setChildrenCollapsible(false);

    panRegion = new QFrame(sSplitter1);
    panRegion->setObjectName(QStringLiteral("panRegion"));
    auto* regionLayout = new QVBoxLayout(panRegion);
    regionLayout->setContentsMargins(0, 0, 0, 0);
    grdRegion = new TRegionTree(QStringLiteral("grdRegion"), panRegion);
    regionLayout->addWidget(grdRegion);
    panRegion->setMinimumWidth(150);

    panAngebot = new QFrame(sSplitter1);
    panAngebot->setObjectName(QStringLiteral("panAngebot"));
    auto* offerLayout = new QVBoxLayout(panAngebot);
    offerLayout->setContentsMargins(0, 0, 0, 0);
    offerLayout->setSpacing(2);

    // The offer kind asked for; the embedded captions begin with a blank.
    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(10);
    // One common parent makes the auto-exclusive radio buttons a single group, so checking one
    // unchecks the others.
    auto radio = [this](const char* objectName, const QString& caption) {
        auto* rb = new QRadioButton(QStringLiteral(" ") + caption, panAngebot);
        rb->setObjectName(QLatin1String(objectName));
        return rb;
    };
    rbSearchAll = radio("rbSearchAll", QStringLiteral("Alle"));
    rbSearchLastMinute = radio("rbSearchLastMinute", QStringLiteral("LastMinute"));
    rbSearchKatalog = radio("rbSearchKatalog", QStringLiteral("Katalog"));
    rbSearchFrueh = radio("rbSearchFrueh", QStringLiteral("Frühbucher"));
    rbSearchGlueck = radio("rbSearchGlueck", QStringLiteral("Glückshotel"));
    rbSearchBestMin = radio("rbSearchBestMin", QStringLiteral("BestMinute"));
    // With a button checked from the start, CheckedOfferKind returns 0 rather than -1 on a new
    // frame.
    rbSearchAll->setChecked(true);
    // OfferKindButtons reads the member pointers, so the six buttons must exist before this loop.
    for (QRadioButton* rb : OfferKindButtons())
        kinds->addWidget(rb);
    kinds->addStretch(1);
    offerLayout->addLayout(kinds);

    grdMain = new THotelGrid(QStringLiteral("grdMain"), panAngebot);
    offerLayout->addWidget(grdMain, 1);
    panNavigation = new TNavigationPanel(QStringLiteral("panNavigation"), QStringLiteral("pb"), panAngebot);
    offerLayout->addWidget(panNavigation);

    // This order makes the region pane index 0 and the offer pane index 1, which the stretch
    // factors and sizes below rely on. With stretch 0 the region pane keeps its width when the
    // window grows, and the offers take the gain.
    sSplitter1->addWidget(panRegion);
    sSplitter1->addWidget(panAngebot);
    sSplitter1->setStretchFactor(0, 0);
    sSplitter1->setStretchFactor(1, 1);
    sSplitter1->setSizes({190, 700});
    outer->addWidget(sSplitter1, 1);

    panDetails = new QFrame(this);
    panDetails->setObjectName(QStringLiteral("panDetails"));
    auto* detailLayout = new QHBoxLayout(panDetails);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    grdDetails = new THalvexGrid(panDetails);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    const QStringList headers = {QString(), QStringLiteral("Reisedatum"), QStringLiteral("ab"), QStringLiteral("Flughafen"),
                                 QStringLiteral("Tage"), QStringLiteral("Preis"), QStringLiteral("Status"),
                                 QStringLiteral("Gesamt")};
    // The loop reads both lists with the same index, so a new column needs an entry in each and
    // may shift the status index 6 below.
    const QList<int> widths = {25, 80, 40, 130, 40, 60, 150, 65};
    grdDetails->SetColCount(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c) {
        grdDetails->SetCells(c, 0, headers.at(c));
        grdDetails->setColumnWidth(c, widths.at(c));
    }
    // The status column takes the width the others leave.
    grdDetails->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    grdDetails->horizontalHeader()->setFixedHeight(20);
    grdDetails->verticalHeader()->setDefaultSectionSize(17);
    grdDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailLayout->addWidget(grdDetails, 1);

    sPanel1 = new QFrame(panDetails);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    auto* buttons = new QVBoxLayout(sPanel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    pbBuchen = NewButton(QStringLiteral("pbBuchen"), QStringLiteral("&Buchen"), sPanel1, 110);
    pbDruckListe = NewButton(QStringLiteral("pbDruckListe"), QStringLiteral("In Druckliste"), sPanel1, 110);
    pbDruckCenter = NewButton(QStringLiteral("pbDruckCenter"), QStringLiteral("Druck / E-Mail"), sPanel1, 110);
    pbPreisvergleich = NewButton(QStringLiteral("pbPreisvergleich"), QStringLiteral("Preisvergleich"), sPanel1, 110);
    pbMietwagen = NewButton(QStringLiteral("pbMietwagen"), QStringLiteral("Mietwagen"), sPanel1, 110);
    // A hidden widget takes no room in the layout; the button appears once it is shown explicitly.
    pbMietwagen->hide();
    for (QPushButton* b : {pbBuchen, pbDruckListe, pbDruckCenter, pbPreisvergleich, pbMietwagen})
        buttons->addWidget(b);
    buttons->addStretch(1);
    detailLayout->addWidget(sPanel1);
    panDetails->setFixedHeight(150);
    outer->addWidget(panDetails);

    setTabOrder(grdRegion, rbSearchAll);
    QWidget* previous = rbSearchAll;
    for (QWidget* w : std::initializer_list<QWidget*>{rbSearchLastMinute, rbSearchKatalog, rbSearchFrueh, rbSearchGlueck,
                                                     rbSearchBestMin, grdMain, panNavigation->pbFirst,
                                                     panNavigation->pbBack, panNavigation->pbForward,
                                                     panNavigation->pbLast, grdDetails, pbBuchen, pbDruckListe,
                                                     pbDruckCenter, pbPreisvergleich}) {
        // Each call puts w right after previous, so the pairs must run from front to back. The
        // hidden pbMietwagen is not in the chain.
        setTabOrder(previous, w);
        previous = w;
    }
}

// The position in this array is the offer-kind number, from 0 for Alle to 5 for BestMinute; with
// Katalog checked, CheckedOfferKind returns 2.
std::array<QRadioButton*, 6> TframKVXData::OfferKindButtons() const
{
    return {rbSearchAll, rbSearchLastMinute, rbSearchKatalog, rbSearchFrueh, rbSearchGlueck, rbSearchBestMin};
}

int TframKVXData::CheckedOfferKind() const
{
    const auto buttons = OfferKindButtons();
    for (int i = 0; i < int(buttons.size()); ++i)
        if (buttons[size_t(i)]->isChecked())
            return i;
    return -1;
}

// The checked offer kind and the navigation panel's caption and buttons stay as they were.
void TframKVXData::ClearGrids()
{
    grdRegion->ClearNonFixed();
    grdMain->ClearNonFixed();
    grdDetails->ClearNonFixed();
}
