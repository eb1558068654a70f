#pragma once
// What the booking frame runs after it has shown a booking answer that asks for more: the
// server-described sub-masks, the direct-debit dialog and the payment-mask chain. Each takes the
// frame's current request, which it writes in place, and returns the raw text of the last answer,
// which the frame parses and shows anew.
#include <QString>

#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class QWidget;

// The sub-mask loop: shows the sub-mask of answer and, after each send, the next one for as long as
// the newest answer contains "<mask" and no act="dr" (any letter case). response is the frame's parse
// of answer. Returns the last answer received; empty when the user closed a sub-mask without sending.
QString RunSubMasks(TQVDRequest& request, const TQVDResponse& response, const QString& answer, QWidget* parent);

// The direct-debit dialog for an answer with a payment block. Returns the raw text of the last
// answer it holds: response's own when nothing was sent.
QString RunDirektinkasso(TQVDRequest& request, const TQVDResponse& response, QWidget* parent);

// The payment-mask chain for answer. Returns the last answer the chain received (answer itself
// when no form was answered). On an exception the request's payment reply is cleared and its
// action code restored before the exception passes on.
QString RunPaymentMasks(TQVDRequest& request, const QString& answer, QWidget* parent);
