#pragma once
// The result frame of a hotel travel type: region grid, hotel grid with its navigation panel, the
// offer-kind radio buttons, the date grid and the offer buttons. The search frame embeds it three
// times and binds its own handlers to the grids and buttons.
#include <QFrame>

#include <array>

#include "search/result_grids.h"

class QPushButton;
class QRadioButton;
class QSplitter;

class TframKVXData : public QFrame {
    Q_OBJECT
public:
    // name: the objectName of the embedded instance (framKVXPauschal, ...).
    explicit TframKVXData(const QString& name, QWidget* parent = nullptr);

    // Empties the region, hotel and date grid.
    void ClearGrids();
    // Index of the first checked offer-kind button, -1 when none is checked.
    int CheckedOfferKind() const;

    QFrame* panRegion = nullptr;
    QSplitter* sSplitter1 = nullptr;
    TRegionTree* grdRegion = nullptr;
    QFrame* panAngebot = nullptr;
    THotelGrid* grdMain = nullptr;
    TNavigationPanel* panNavigation = nullptr;
    QFrame* panDetails = nullptr;
    THalvexGrid* grdDetails = nullptr;
    QFrame* sPanel1 = nullptr;

    QRadioButton* rbSearchAll = nullptr;
    QRadioButton* rbSearchLastMinute = nullptr;
    QRadioButton* rbSearchKatalog = nullptr;
    QRadioButton* rbSearchFrueh = nullptr;
    QRadioButton* rbSearchGlueck = nullptr;
    QRadioButton* rbSearchBestMin = nullptr;

    QPushButton* pbBuchen = nullptr;
    QPushButton* pbDruckListe = nullptr;
    QPushButton* pbDruckCenter = nullptr;
    QPushButton* pbPreisvergleich = nullptr;
    QPushButton* pbMietwagen = nullptr;

private:
    std::array<QRadioButton*, 6> OfferKindButtons() const;
};
