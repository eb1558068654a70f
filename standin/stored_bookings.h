#pragma once
// The agency's bookings at the stand-in: those of its catalogue and those made while it runs. The
// bookings list shows them, the booking mask opens and sends them, the call-centre data changes
// them; whatever was sent for a booking it keeps for as long as it runs.
#include <QDate>
#include <QString>

#include <list>
#include <map>
#include <utility>
#include <vector>

namespace standin {

// Attribute names and values of one element, in the element's order.
using Attributes = std::vector<std::pair<QString, QString>>;

QString ValueOf(const Attributes& attributes, const QString& name);

struct StoredBooking {
    // As the list row shows them.
    QString bkc, sts, toc, rem;
    QString ind, chd;        // time stamps of receipt and change (yyyyMMddhhmmss)
    QString typ, zhc;        // travel type ("PAUSCHAL", "NURHOTEL", ...) and destination
    QDate start;
    int persons = 1;
    int price = 0;           // the total in euros
    // The mask behind it.
    Attributes customer;     // sur pre str zip cty add tel tlf rmk csn
    QString eml, fax, mob;
    QString ast, arm, anm;   // call-centre state, internal note and agent
    bool payment = false;    // the back office holds a payment for it
    QString comment;         // the customer's wish
    QString note;            // the operator's note on the booking
    std::vector<Attributes> services;     // id mrk typ cod opt op2 alc cnt vnd bsd agn
    std::vector<Attributes> travellers;   // id typ sur pre age
};

class StoredBookings {
public:
    StoredBookings();   // the catalogue's bookings

    StoredBooking* Find(const QString& bkc);
    // A booking made while the stand-in runs comes first in the list.
    StoredBooking& Add(StoredBooking booking);
    const std::list<StoredBooking>& All() const { return m_bookings; }

    // The price per person a fill quoted for the services it put into the mask, so that the mask
    // sent unchanged is booked at that price; 0 for services no fill quoted.
    void RememberQuote(const std::vector<Attributes>& services, int perPerson);
    int QuoteFor(const std::vector<Attributes>& services) const;

private:
    std::list<StoredBooking> m_bookings;
    std::map<QString, int> m_quotes;
};

}  // namespace standin
