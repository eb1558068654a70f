#pragma once
// The frames on the main window's tabs. The shell knows them only by these bases and creates them
// through creators the program installs at start, so the shell never depends on the search and
// booking code built on top of it.
#include <QFrame>
#include <QString>
#include <functional>

#include "xmlclient/envelope.h"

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
    // The call-centre agent field (dfCCMA).
    virtual void SetCallcenterAgent(const QString& expedient) = 0;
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
    std::function<TSearchFrameBase*(QWidget* sheet)> NewSearchFrame;
    std::function<TBookingFrameBase*(QWidget* sheet)> NewBookingFrame;
    std::function<TBookingsListFrameBase*(QWidget* page)> NewBookingsList;
};

// Installs the creators (the program does it once before the main window is created).
void SetFrameFactory(TFrameFactory factory);
const TFrameFactory& FrameFactory();
