#pragma once
// What the tests of the booking dialogs share: a stand-in service for the transport, fixtures,
// a request as the booking frame holds one, and a way to act on the modal dialog that opens next.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "standin/standin_server.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/qvd_request.h"

// The text of tests/fixtures/booking/<name> (Windows-1252).
QString BookingFixture(const QString& name);

// A booking-mask request with header, admin attributes and fragments; act is the operator's action.
std::unique_ptr<TQVDRequest> SampleRequest(const QString& act);

// A stored booking as the bookings list opens it (terminal T1, no printout, reference QVDD).
THalvexFillQVDParams DisplayOfBooking(const THalvexHeader& header, const QString& bkc);

// Runs action on the next modal dialog once it is shown (polled from the event loop).
void OnNextDialog(std::function<void(QWidget* dialog)> action);

// The stand-in as the XML service of the transport.
class BookingService : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Decoded documents of the requests received so far.
    QList<QByteArray> Documents() const;

    standin::Server server;
};
