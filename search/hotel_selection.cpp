#include "search/hotel_selection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include "search/date_grid_rules.h"
#include "search/hotel_rating_window.h"
#include "search/info_address.h"
#include "search/result_grids.h"
#include "shell/wait_cursor.h"
#include "shell/web_pane.h"
#include "xmlclient/hotel_ratings.h"

bool SelectionBusy = false;
int LastBewertungRow = -1000;

namespace {

const char* const kHintProperty = "HalvexHint";
// The grid whose rating column opened the pop-up shown.
QPointer<THotelGrid> RatingGrid;
const char* const kHintOnProperty = "HalvexHintOn";

// Picture of a date row: a small calendar sheet.
QIcon DatePicture()
{
    static const QIcon icon = [] {
        QPixmap pm(14, 14);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 11, 10);
        p.fillRect(2, 3, 10, 3, QColor(200, 40, 40));
        p.setPen(QColor(120, 120, 120));
        for (int x = 3; x <= 9; x += 3)
            for (int y = 7; y <= 10; y += 3)
                p.drawPoint(x, y);
        return QIcon(pm);
    }();
    return icon;
}

// SelectionBusy for the life of the guard.
class TBusy {
public:
    TBusy() { SelectionBusy = true; }
    ~TBusy() { SelectionBusy = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
};

// Painting of a grid stops for the life of the guard; one repaint at the end.
class TNoPainting {
public:
    explicit TNoPainting(QWidget* w) : FWidget(w) { FWidget->setUpdatesEnabled(false); }
    ~TNoPainting() { FWidget->setUpdatesEnabled(true); }
    TNoPainting(const TNoPainting&) = delete;
    TNoPainting& operator=(const TNoPainting&) = delete;

private:
    QWidget* FWidget;
};

void FillDates(const THotelSelectionPage& page, const std::shared_ptr<TVembaList>& hotel)
{
    THalvexGrid* dates = page.Dates;
    const TNoPainting frozen(dates);
    dates->ClearNonFixed();
    const TObjectList& trips = *hotel->SubItems;
    dates->SetRowCount(trips.Count() + 1);
    for (int i = 0; i < trips.Count(); ++i) {
        TVembaTrip* trip = trips.ItemAs<TVembaTrip>(i);
        if (!trip)
            continue;
        const int row = i + 1;
        QTableWidgetItem* picture = dates->CellItem(0, row);
        picture->setIcon(DatePicture());
        picture->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The row keeps the hotel, and with it the trip, alive.
        dates->SetObject(0, row, std::shared_ptr<TVembaTrip>(hotel, trip));
        const TDateRowTexts texts = DateRowTexts(*trip, page.Pauschal);
        for (int c = 1; c < int(texts.size()) && c < dates->ColCount(); ++c)
            dates->SetCells(c, row, texts[size_t(c)]);
    }
    WidenColumnsToTexts(dates);
    const int restore = RestoreRow(trips, page.Search->Auswahl.Termin, page.RestoresDate);
    dates->SetRow(SelectedDateRow(restore, dates->RowCount()));
}

}  // namespace

void SelectHotel(const THotelSelectionPage& page)
{
    // Only a guard against re-entry from the message processing below: nothing else is skipped.
    if (SelectionBusy)
        return;
    const TBusy busy;
    const int row = page.Hotels->Row();
    if (row <= 0)
        return;
    const TWaitCursor cursor;
    page.Hotels->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    page.Dates->ClearNonFixed();
    page.Dates->SetRowCount(2);
    const std::shared_ptr<TVembaList> hotel = page.Hotels->SharedObject<TVembaList>(0, row);
    if (!hotel || !page.Search)
        return;
    page.Search->Auswahl.Hotel.Htc = hotel->GetValue(QStringLiteral("htc"));
    page.Search->Auswahl.Hotel.Svc = hotel->GetValue(QStringLiteral("svc"));
    if (!hotel->SubItems && page.FetchTrips)
        page.FetchTrips(hotel.get());

    QString url;
    HotelInfoUrl(hotel->GetValue(QStringLiteral("gid")), hotel->GetValue(QStringLiteral("toc")),
                 hotel->GetValue(QStringLiteral("htc")), hotel->GetValue(QStringLiteral("zhc")), url);
    if (page.Info)
        page.Info->Navigate(QUrl::fromEncoded(url.toLatin1()));

    if (hotel->SubItems)
        FillDates(page, hotel);
}

void HotelGridMouseMove(THotelGrid* grid, const QPoint& pos)
{
    const int col = grid->columnAt(pos.x());
    const int tableRow = grid->rowAt(pos.y());
    const int row = tableRow < 0 ? -1 : tableRow + 1;
    TVembaList* hotel = row > 0 ? grid->HotelAt(row) : nullptr;

    if (col != 0) {
        grid->setProperty(kHintProperty, QString());
        grid->setProperty(kHintOnProperty, false);
    } else if (hotel) {
        if (const auto hint = OfferKindHint(hotel->GetValue(QStringLiteral("sub")))) {
            grid->setProperty(kHintProperty, *hint);
            grid->setProperty(kHintOnProperty, true);
        }
    }

    if (col != 9) {
        if (FHotelbewertung) {
            ReleaseHotelbewertung();
            LastBewertungRow = -1000;
        }
        return;
    }
    if (row == LastBewertungRow && FHotelbewertung)
        return;
    LastBewertungRow = row;
    ReleaseHotelbewertung();
    const int gid = hotel ? RatingGid(hotel->GetValue(QStringLiteral("gid"))) : 0;
    // The figures the row was filled with: a search of another tab has emptied the program-wide
    // list since, while the row still shows its rating.
    const THotelbewertungsRec* rating = gid > 0 ? grid->RatingAt(row) : nullptr;
    if (!rating)
        return;
    const QPoint mouse = QCursor::pos();
    auto* popup = new TFHotelbewertung();
    FHotelbewertung = popup;
    RatingGrid = grid;
    // Filled and sized before it is placed: the figures need their room beside the captions, and a
    // pop-up that grew over the pointer would close itself at once.
    popup->ShowBewertung(*rating);
    popup->FitToTexts();
    popup->move(mouse.x() - 20 - popup->width(), mouse.y() - popup->height() / 2);
    popup->show();
}

void THotelHover::WatchGrid(THotelGrid* grid)
{
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
}

void THotelHover::WatchPanel(QWidget* panel)
{
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
}

bool THotelHover::eventFilter(QObject* watched, QEvent* event)
{
    auto* grid = watched->parent() ? qobject_cast<THotelGrid*>(watched->parent()) : nullptr;
    // A grid hidden with its page or tab takes its pop-up along: no pointer crosses it any more.
    if (event->type() == QEvent::Hide && grid && grid == RatingGrid && FHotelbewertung)
        ReleaseHotelbewertung();
    if (event->type() == QEvent::MouseMove) {
        // Whatever goes wrong with a hint or the pop-up never reaches the user.
        try {
            if (grid)
                HotelGridMouseMove(grid, static_cast<QMouseEvent*>(event)->position().toPoint());
            else
                ReleaseHotelbewertung();
        } catch (...) {
        }
    } else if (event->type() == QEvent::ToolTip && grid) {
        const QString hint = grid->property(kHintProperty).toString();
        if (grid->property(kHintOnProperty).toBool() && !hint.isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, grid);
        else
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
