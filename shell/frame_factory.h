#pragma once
// The frames on the main window's tabs. The shell knows them only by these bases and creates them
// through creators the program installs at start, so the shell never depends on the search and
// booking code built on top of it.
#include <QFrame>
#include <QString>
#include <functional>

#include "xmlclient/booking_requests.h"
#include "xmlclient/envelope.h"
#include "shell/zbq_callback.h"

class THalvexHost;

// Base of the search frame of a search tab.
class TSearchFrameBase : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    // Set-up of a new frame, called once right after it was placed on its tab.
    virtual void Init() = 0;
    // Refills the operator box from the main window's operator list.
    virtual void LoadVeranstalter() = 0;
    // Applies a saved search text to the mask.
    virtual void LoadRequest(const QString& text) = 0;
    // Runs the hotel selection of the visible result tab again (after a skin change).
    virtual void RefreshHotelSelection() {}
    // The text a saved search keeps: the search element of the active travel type's last search;
    // empty when that type has none.
    virtual QString SavedRequestText() { return {}; }
};

// Base of the booking-mask frame of a booking tab.
class TBookingFrameBase : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    virtual void Init() = 0;
    virtual void LoadVeranstalter() = 0;
    // Rebuilds a request from a saved mask and sends it with the header.
    virtual void LoadRequest(const QString& savedText, const THalvexHeader& header) = 0;
    // The text a saved booking query keeps: the mask content of the current request, built from the
    // mask when there is none yet; empty when there is still none.
    virtual QString SavedRequestText() { return {}; }
    // The call-centre agent field (dfCCMA).
    virtual void SetCallcenterAgent(const QString& expedient) = 0;

    // The entries of the main window's hand-over methods.
    // Loads a booking by its number into the mask.
    virtual void ShowBuchung(const THalvexFillQVDParams& Params) = 0;
    // Fills the mask from an offer handed over by a search frame.
    virtual void FillFromAngebot(const THalvexFillQVDParams& Params) = 0;
    // Sends an automation caller's complete request body and shows the answer.
    virtual void SendFillRequest(const QString& Body) = 0;
    // The text of the action field dfAktion.
    virtual QString ActionCode() const = 0;
    // "Senden".
    virtual void pbDUEClick() = 0;
    // Offer number and key of an automation caller.
    virtual void SetAngebot(int AngebotID, const QString& HSC) = 0;
    // The automation caller's callback (ZBQCallback), kept for the hand-over of the booking number.
    virtual void SetZBQCallback(const TZBQCallback& Callback) { Q_UNUSED(Callback); }
    // The copies of a flight-hotel group: a customer field by its objectName, or the two traveller
    // grids of another tab's notes frame.
    virtual void SetFieldText(const QString& FieldName, const QString& Text) = 0;
    virtual void CopyNotesFrom(QWidget* Notes) = 0;
};

// Base of the embedded list of the agency's bookings.
class TBookingsListFrameBase : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    virtual void Init() = 0;
    virtual void pbStartClick() = 0;
};

struct TFrameFactory {
    // Each creator gets the parent widget and the host the new frame asks for what it needs.
    std::function<TSearchFrameBase*(QWidget* sheet, THalvexHost& host)> NewSearchFrame;
    std::function<TBookingFrameBase*(QWidget* sheet, THalvexHost& host)> NewBookingFrame;
    std::function<TBookingsListFrameBase*(QWidget* page, THalvexHost& host)> NewBookingsList;
    // The pop-up form for paged operator texts, owned by the main window and hidden until shown.
    std::function<QWidget*(QWidget* owner)> NewPagingForm;
};

// Installs the creators (the program does it once before the main window is created).
void SetFrameFactory(TFrameFactory factory);
const TFrameFactory& FrameFactory();
