#pragma once
// The price and availability check of one offer row, without its widgets: the travellers of the
// mask, what the answer writes into the row (status, total, per-person price and its mark), the text
// of the flight memo, and the windows a check shows, which the program plugs in.
#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "search/offer_handover.h"
#include "xmlclient/verify_request.h"

class QWidget;

inline const QString kNoPersonenText =
    QStringLiteral("Fehler: Kann Personen nicht ermitteln, da kein Personen-Objekt vorliegt!");

// Appends the travellers of the party to Personen: the adults "H" with the capital letters as first
// names (the last letter once they run out), then each child-age field that is not empty, under 2
// a baby "B", else a child "K", numbered on without gaps. A missing list raises kNoPersonenText.
void FillPersonen(TVembaPersonen* Personen, const TMaskParty& Party);

// What a check answer writes into its row.
struct TCheckRowResult {
    QString Status;               // status cell: availability caption of "rtc", empty without "rtc"
    QString Total;                // total cell: "ttp" and "cur" with a blank between
    std::optional<int> Mark;      // the price cell's mark (old price - new); none: price and mark untouched
    std::optional<int> NewPrice;  // set when the mark is not 0: price cell and offer price become this
};
// priceCell: the text of the row's price cell. A cell that is empty or no whole number gives no mark.
TCheckRowResult CheckRowResult(const TVembaVerifyResponse& Answer, const QString& PriceCell);

// The text of the flight memo: the answer's info lines, else its operator message; entities decoded.
QString CharterInfoText(const TVembaVerifyResponse& Answer);

// Font colour of a price cell with a mark: red when dearer (below 0), green when cheaper (above 0),
// none for 0.
std::optional<QColor> PriceMarkColour(int Mark);

// The windows of a check and of "Buchen", plugged in by the program; an empty one shows nothing.
struct TPriceCheckWindows {
    // The information window with the check's answer (FHM: the flight-hotel introduction flag).
    std::function<void(const TVembaVerifyResponse& Answer, bool FHM)> ShowInfo;
    // Closes the information window when it is visible.
    std::function<void()> CloseInfo;
    // Shows the wait window over parent until the returned guard is released.
    std::function<std::shared_ptr<void>(QWidget* parent)> WaitWindow;
};
// The windows every search frame uses (the program sets them once at start).
void SetPriceCheckWindows(TPriceCheckWindows windows);
const TPriceCheckWindows& PriceCheckWindows();
