#pragma once
// The stand-in's catalogue: answers to the requests of the XML service as the client's parsers
// expect them, for the demo and for end-to-end tests. Each area registers its own answers.
#include <QDate>
#include <memory>

#include "standin/standin_server.h"
#include "standin/stored_bookings.h"

namespace standin {

class AnswerRegistry {
public:
    // Asked in registration order; the first answer given wins.
    void Add(Handler handler) { m_handlers.push_back(std::move(handler)); }
    std::optional<Reply> Answer(const RecordedRequest& request) const;

private:
    std::vector<Handler> m_handlers;
};

// The whole catalogue, with a memory of its own: the bookings made, opened and changed through it
// stay as they were sent for as long as the catalogue lives (a server keeps one while it runs).
AnswerRegistry DefaultAnswers();

// An offer the search answers hand out, as its key tells it: what a fill of the booking mask puts in.
struct HandedOutOffer {
    QString kind;                 // the mask's travel type: "P" package, "H" hotel only, "A" car holiday, "F" flight
    QString toc;
    QString hotel, room, board;   // the hotel's code (destination and number), room and board; a flight has none
    QString from, to;             // the flight's airports; an offer without flight has none
    QDate vnd;
    int tdc = 0;                  // the days; 0 for a one-way flight
    int ppc = 0;                  // per person, as the price check answers it
    int rtc = 0;                  // availability, as the price check answers it
    QString description;          // the hotel and its place, or the airline
    QString message;              // the operator's message of the price check
};
// None for a key the search answers never hand out.
std::optional<HandedOutOffer> HandedOutOfferOf(const QString& hsc);   // answers_search.cpp

// Helpers for the areas: the decoded request document's root attribute (e.g. typ) and element test.
QByteArray RootAttribute(const QByteArray& xml, const QByteArray& name);
// The attribute of the first <element ...> start tag of the document; empty when absent.
QByteArray ElementAttribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name);
bool HasElement(const QByteArray& xml, const QByteArray& element);
// A free text as it was before the client escaped it for a request that is not form-encoded.
QString UrlUnescaped(QString text);
// Sends the answer compressed when the request asked for it (enc="gzip"), else plain.
Reply AnswerAsAsked(const QByteArray& xml, const QByteArray& answer);

void RegisterSignOnAnswers(AnswerRegistry& registry);   // answers_signon.cpp
void RegisterSearchAnswers(AnswerRegistry& registry);   // answers_search.cpp
void RegisterBookingAnswers(AnswerRegistry& registry, std::shared_ptr<StoredBookings> bookings);  // answers_booking.cpp
void RegisterPaymentAnswers(AnswerRegistry& registry, std::shared_ptr<StoredBookings> bookings);  // answers_payment.cpp
void RegisterPageAnswers(AnswerRegistry& registry);     // answers_pages.cpp
void RegisterBackofficeAnswers(AnswerRegistry& registry, std::shared_ptr<StoredBookings> bookings);  // answers_backoffice.cpp

}  // namespace standin
