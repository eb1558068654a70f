#include "search/druck_center.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "shell/wait_cursor.h"
#include "xmlclient/globales.h"
#include "xmlclient/request_log.h"
#include "xmlclient/string_routines.h"

namespace {

const QString kEmptyListQuestion = QStringLiteral("Wollen Sie wirklich alle Einträge der Druckliste löschen?");

QIcon TickIcon(QWidget* widget, bool ticked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    painter.end();
    return QIcon(pixmap);
}

QTableWidget* NewGrid(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setColumnWidth(0, 26);
    // Rows below the header carry a silver grid.
    grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(192, 192, 192); }"));
    return grid;
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

void CentreOnScreen(QWidget& widget)
{
    if (const QScreen* screen = widget.screen())
        widget.move(screen->availableGeometry().center() - widget.rect().center());
}

}  // namespace

TfrmDruckCenter::TfrmDruckCenter(QWidget* owner, THalvexHost& host) : QDialog(owner), FHost(host) {
    setObjectName(QStringLiteral("frmDruckCenter"));
    setWindowTitle(QStringLiteral("Druckcenter"));
    ImageList1[0] = TickIcon(this, true);
    ImageList1[1] = TickIcon(this, false);

    grdHotels = NewGrid(this, QStringLiteral("grdHotels"),
                        {QString(), QStringLiteral("Hotel"), QStringLiteral("Ziel"), QStringLiteral("Ort"),
                         QStringLiteral("*"), QStringLiteral("VA"), QStringLiteral("U"), QStringLiteral("V"),
                         QStringLiteral("UC"), QStringLiteral("Preis")});
    const int hotelWidths[] = {26, 230, 50, 150, 36, 44, 40, 40, 44, 80};
    for (int c = 0; c < 10; ++c)
        grdHotels->setColumnWidth(c, hotelWidths[c]);
    grdHotels->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdDetails = NewGrid(this, QStringLiteral("grdDetails"),
                         {QString(), QStringLiteral("Reisedatum"), QStringLiteral("ab"), QStringLiteral("Flughafen"),
                          QStringLiteral("Tage"), QStringLiteral("Preis")});
    const int detailWidths[] = {26, 150, 50, 240, 60, 90};
    for (int c = 0; c < 6; ++c)
        grdDetails->setColumnWidth(c, detailWidths[c]);
    grdDetails->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    pbOnlineDruck = new QPushButton(QStringLiteral("Online-Druckcenter"), this);
    pbOnlineDruck->setObjectName(QStringLiteral("pbOnlineDruck"));
    pbEmptyList = new QPushButton(QStringLiteral("Druckliste löschen"), this);
    pbEmptyList->setObjectName(QStringLiteral("pbEmptyList"));
    pbClose = new QPushButton(QStringLiteral("Schließen"), this);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    for (QPushButton* button : {pbOnlineDruck, pbEmptyList, pbClose}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(130);
    }
    pbClose->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdHotels, 3);
    layout->addWidget(grdDetails, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pbOnlineDruck);
    buttons->addWidget(pbEmptyList);
    buttons->addStretch();
    buttons->addWidget(pbClose);
    layout->addLayout(buttons);
    setTabOrder(grdHotels, grdDetails);
    setTabOrder(grdDetails, pbOnlineDruck);
    setTabOrder(pbOnlineDruck, pbEmptyList);
    setTabOrder(pbEmptyList, pbClose);
    resize(860, 560);

    connect(grdHotels, &QTableWidget::currentCellChanged, this,
            [this](int, int, int, int) { Guarded([this] { grdHotelsClick(); }); });
    connect(grdHotels, &QTableWidget::cellClicked, this,
            [this](int row, int column) { Guarded([&] { grdHotelsClickCell(row, column); }); });
    connect(grdDetails, &QTableWidget::cellClicked, this,
            [this](int row, int column) { Guarded([&] { grdDetailsClickCell(row, column); }); });
    connect(pbEmptyList, &QPushButton::clicked, this, [this] { Guarded([this] { pbEmptyListClick(); }); });
    connect(pbClose, &QPushButton::clicked, this, [this] { Guarded([this] { pbCloseClick(); }); });
    connect(pbOnlineDruck, &QPushButton::clicked, this, [this] { Guarded([this] { pbOnlineDruckClick(); }); });
}

void TfrmDruckCenter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void TfrmDruckCenter::FormShow() {
    FillHotels();
    grdHotels->setFocus();
    grdHotelsClick();
}

TObjectBase* TfrmDruckCenter::HotelRowEntry(int row) const {
    return row >= 0 && row < static_cast<int>(FHotelRows.size()) ? FHotelRows[static_cast<size_t>(row)] : nullptr;
}

void TfrmDruckCenter::SetTick(QTableWidget* grid, int row, bool ticked) {
    auto* item = new QTableWidgetItem;
    item->setIcon(ImageList1[ticked ? 0 : 1]);
    grid->setItem(row, 0, item);
}

void TfrmDruckCenter::FillHotels() {
    TWaitCursor wait;
    grdHotels->setUpdatesEnabled(false);
    const QSignalBlocker block(grdHotels);
    grdHotels->clearSpans();
    grdHotels->setRowCount(0);
    FHotelRows.clear();
    std::vector<TObjectBase*> hotels;
    std::vector<TVembaCharterEntry*> flights;
    for (int i = 0; FList && i < FList->Count(); ++i) {
        if (auto* hotel = FList->ItemAs<TVembaList>(i))
            hotels.push_back(hotel);
        else if (auto* flight = FList->ItemAs<TVembaCharterEntry>(i))
            flights.push_back(flight);
    }
    grdHotels->setRowCount(static_cast<int>(hotels.size() + 1 + flights.size()));
    int r = 0;
    for (TObjectBase* object : hotels) {
        auto* hotel = static_cast<TVembaList*>(object);
        SetTick(grdHotels, r, hotel->Selected);
        const QString values[] = {HtmlDecode(hotel->GetValue(QStringLiteral("htn"))), hotel->GetValue(QStringLiteral("zhc")),
                                  HtmlDecode(hotel->GetValue(QStringLiteral("hon"))), hotel->GetValue(QStringLiteral("stc")),
                                  hotel->GetValue(QStringLiteral("toc")), hotel->GetValue(QStringLiteral("zac")),
                                  hotel->GetValue(QStringLiteral("vpc")), hotel->GetValue(QStringLiteral("svc")),
                                  hotel->GetValue(QStringLiteral("ppc"))};
        for (int c = 1; c <= 9; ++c)
            grdHotels->setItem(r, c, Cell(values[c - 1], c == 9 ? Qt::AlignRight : Qt::AlignLeft));
        FHotelRows.push_back(hotel);
        ++r;
    }
    grdHotels->setSpan(r, 0, 1, grdHotels->columnCount());
    grdHotels->setRowHeight(r, 8);
    FHotelRows.push_back(nullptr);
    ++r;
    for (TVembaCharterEntry* flight : flights) {
        SetTick(grdHotels, r, flight->Selected);
        grdHotels->setItem(r, 1, Cell(QStringLiteral("Charterflug")));
        grdHotels->setItem(r, 2, Cell(flight->Zhc));
        grdHotels->setItem(r, 3, Cell(HtmlDecode(flight->Zhn)));
        FHotelRows.push_back(flight);
        ++r;
    }
    if (!hotels.empty() || !flights.empty())
        grdHotels->setCurrentCell(hotels.empty() ? 1 : 0, 1);
    grdHotels->setUpdatesEnabled(true);
}

void TfrmDruckCenter::ClearDetails() {
    grdDetails->setRowCount(0);
    FDetailRows.clear();
}

void TfrmDruckCenter::grdHotelsClick() {
    TObjectBase* entry = HotelRowEntry(grdHotels->currentRow());
    if (!entry)
        return;
    TWaitCursor wait;
    grdDetails->setUpdatesEnabled(false);
    struct Repaint {
        QTableWidget* grid;
        ~Repaint() { grid->setUpdatesEnabled(true); }
    } repaint{grdDetails};
    ClearDetails();
    auto* hotel = dynamic_cast<TVembaList*>(entry);
    auto* flight = dynamic_cast<TVembaCharterEntry*>(entry);
    const bool ticked = hotel ? hotel->Selected : flight->Selected;
    grdDetails->setEnabled(ticked);
    QPalette palette = grdDetails->palette();
    palette.setColor(QPalette::Base, ticked ? QApplication::palette().color(QPalette::Base)
                                            : QApplication::palette().color(QPalette::Light));
    grdDetails->setPalette(palette);
    if (flight) {
        grdDetails->setRowCount(1);
        SetTick(grdDetails, 0, flight->Selected);
        const QString values[] = {flight->Vnd, flight->Ahc, flight->Ahn, flight->Tdc, QString::number(flight->Ppc)};
        for (int c = 1; c <= 5; ++c)
            grdDetails->setItem(0, c, Cell(values[c - 1], c >= 4 ? Qt::AlignRight : Qt::AlignLeft));
        FDetailRows.push_back(flight);
        return;
    }
    if (!hotel->SubItems)
        throw PlatformError(kNoDetailsText);
    grdDetails->setRowCount(hotel->SubItems->Count());
    for (int i = 0; i < hotel->SubItems->Count(); ++i) {
        auto* trip = hotel->SubItems->ItemAs<TVembaTrip>(i);
        FDetailRows.push_back(trip);
        if (!trip)
            continue;
        const TVembaList& a = trip->Attributes;
        SetTick(grdDetails, i, trip->Selected);
        const QString values[] = {QStringLiteral("%1 - %2").arg(a.GetValue(QStringLiteral("vnd")).left(6),
                                                                a.GetValue(QStringLiteral("bsd")).left(6)),
                                  a.GetValue(QStringLiteral("ahc")), HtmlDecode(a.GetValue(QStringLiteral("ahn"))),
                                  a.GetValue(QStringLiteral("tdc")), a.GetValue(QStringLiteral("ppc"))};
        for (int c = 1; c <= 5; ++c)
            grdDetails->setItem(i, c, Cell(values[c - 1], c >= 4 ? Qt::AlignRight : Qt::AlignLeft));
    }
}

void TfrmDruckCenter::grdHotelsClickCell(int row, int column) {
    TObjectBase* entry = HotelRowEntry(row);
    if (column != 0 || !entry)
        return;
    if (auto* hotel = dynamic_cast<TVembaList*>(entry)) {
        hotel->Selected = !hotel->Selected;
        for (int i = 0; hotel->SubItems && i < hotel->SubItems->Count(); ++i) {
            if (auto* trip = hotel->SubItems->ItemAs<TVembaTrip>(i))
                trip->Selected = hotel->Selected;
        }
        SetTick(grdHotels, row, hotel->Selected);
    } else if (auto* flight = dynamic_cast<TVembaCharterEntry*>(entry)) {
        flight->Selected = !flight->Selected;
        SetTick(grdHotels, row, flight->Selected);
    }
    grdHotelsClick();
}

void TfrmDruckCenter::grdDetailsClickCell(int row, int column) {
    if (column != 0 || row < 0 || row >= static_cast<int>(FDetailRows.size()))
        return;
    TObjectBase* entry = FDetailRows[static_cast<size_t>(row)];
    if (auto* trip = dynamic_cast<TVembaTrip*>(entry)) {
        trip->Selected = !trip->Selected;
        SetTick(grdDetails, row, trip->Selected);
    } else if (auto* flight = dynamic_cast<TVembaCharterEntry*>(entry)) {
        flight->Selected = !flight->Selected;
        SetTick(grdDetails, row, flight->Selected);
    }
}

void TfrmDruckCenter::pbEmptyListClick() {
    if (!MessageBox::Confirm(kEmptyListQuestion, this))
        return;
    if (FList)
        FList->Clear();
    ClearDetails();
    grdHotels->clearSpans();
    grdHotels->setRowCount(0);
    FHotelRows.clear();
}

void TfrmDruckCenter::pbCloseClick() { done(1); }

void TfrmDruckCenter::pbOnlineDruckClick() {
    static const TDruckliste empty;
    const QString document = BuildPrintDocument(FList ? *FList : empty, FHeader);
    if (LogMode && LogSink())
        LogSink()->LogRequest(document);
    const QByteArray post = PrintPostData(document);
    if (LogMode && LogSink())
        LogSink()->LogRequest(QString::fromLatin1(post));
    FHost.ShowDruckcenter(post);
    done(1);
}

void ShowDruckCenter(QWidget* owner, TDruckliste& list, const THalvexHeader& header, THalvexHost& host) {
    TfrmDruckCenter dialog(owner, host);
    dialog.FList = &list;
    dialog.FHeader = header;
    CentreOnScreen(dialog);
    dialog.exec();
}

void OpenDruckCenter(QWidget* owner, TDruckliste* list, THalvexHost& host) {
    if (!list) {
        MessageBox::ShowInformation(kNoDrucklisteText, owner);
        return;
    }
    ShowDruckCenter(owner, *list, host.Session().FHeader, host);
}
