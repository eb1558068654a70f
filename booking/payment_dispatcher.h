#pragma once
// The payment chain: looks at a booking answer, opens the payment form it asks for, sends the reply
// that form left in the request, and goes on with each new answer until a form leaves no reply or
// an answer asks for no payment form. Each answer is parsed once; the forms never send.
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

// The payment forms as the chain opens them. Each writes its reply and the action code it asks for
// into request and returns when the user has closed it.
class TPaymentForms {
public:
    virtual ~TPaymentForms() = default;
    virtual void Overview(const TQVDResponse& response, TQVDRequest& request) = 0;
    virtual void CustomerSearch(const TQVDResponse& response, TQVDRequest& request) = 0;
    // The menu sets the action code of its filled field after it closed, whichever way.
    virtual void Menu(TQVDRequest& request) = 0;
    // Fills the transactions form (shown only when show is set) and returns the holders it collected:
    // views into response.
    virtual std::vector<const TVembaList*> Transactions(const TQVDResponse& response, TQVDRequest& request,
                                                        bool show) = 0;
    virtual void Holders(const TQVDResponse& response, const std::vector<const TVembaList*>& holders,
                         TQVDRequest& request) = 0;
};

// Posts a request body and returns the answer (the transport by default).
using TPaymentSend = std::function<QString(const QByteArray& body)>;
TPaymentSend DefaultPaymentSend();

// Runs the chain from the answer of a booking send and returns the last answer it received (the
// answer itself when no form was answered). An exception leaves with the request's payment reply
// cleared and its action code as it was at the start.
QString HandlePaymentMask(TQVDRequest& request, const QString& answer, TPaymentForms& forms,
                          const TPaymentSend& send = DefaultPaymentSend());
