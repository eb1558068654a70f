#pragma once
// The stand-in's catalogue: answers to the requests of the XML service as the client's parsers
// expect them, for the demo and for end-to-end tests. Each area registers its own answers.
#include "standin/standin_server.h"

namespace standin {

class AnswerRegistry {
public:
    // Asked in registration order; the first answer given wins.
    void Add(Handler handler) { m_handlers.push_back(std::move(handler)); }
    std::optional<Reply> Answer(const RecordedRequest& request) const;

private:
    std::vector<Handler> m_handlers;
};

// The whole catalogue.
const AnswerRegistry& DefaultAnswers();

// Helpers for the areas: the decoded request document's root attribute (e.g. typ) and element test.
QByteArray RootAttribute(const QByteArray& xml, const QByteArray& name);
// The attribute of the first <element ...> start tag of the document; empty when absent.
QByteArray ElementAttribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name);
bool HasElement(const QByteArray& xml, const QByteArray& element);
// Sends the answer compressed when the request asked for it (enc="gzip"), else plain.
Reply AnswerAsAsked(const QByteArray& xml, const QByteArray& answer);

void RegisterSignOnAnswers(AnswerRegistry& registry);   // answers_signon.cpp
void RegisterSearchAnswers(AnswerRegistry& registry);   // answers_search.cpp
void RegisterBookingAnswers(AnswerRegistry& registry);  // answers_booking.cpp
void RegisterPaymentAnswers(AnswerRegistry& registry);  // answers_payment.cpp
void RegisterPageAnswers(AnswerRegistry& registry);     // answers_pages.cpp
void RegisterBackofficeAnswers(AnswerRegistry& registry);  // answers_backoffice.cpp

}  // namespace standin
