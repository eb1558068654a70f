/*
 * Runs the loop of parsing an answer, opening the matching payment form and sending the request
 * again. AnswerForm picks the form from the raw answer text, the form writes its reply into the
 * shared request, and a non-empty PaymentMask makes HandlePaymentMask send once more. The forms
 * work on the current response, which is replaced only after they have returned and the next send
 * is through.
 */
#include "booking/payment_dispatcher.h"

#include <memory>

#include "booking/payment_reply.h"
#include "platform/text_codec.h"
#include "xmlclient/payment_mask_reader.h"
#include "xmlclient/transport.h"

TPaymentSend DefaultPaymentSend()
{
    return [](const QByteArray& body) {
        QString answer;
        GetHalvexXML(body, 0, answer);
        return answer;
    };
}

namespace {

std::unique_ptr<TQVDResponse> Parse(const QString& answer)
{
    auto response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(answer, response.get());
    return response;
}

// One round: opens the form the answer asks for; false when the chain ends without a re-send.
bool AnswerForm(TQVDRequest& request, const TQVDResponse& response, TPaymentForms& forms)
{
    switch (ClassifyPaymentAnswer(response.Raw)) {
    case TPaymentMaskKind::None:
    case TPaymentMaskKind::ProcessList:
        return false;
    case TPaymentMaskKind::Detail:
        forms.Overview(response, request);
        return true;
    case TPaymentMaskKind::CustomerList:
        forms.CustomerSearch(response, request);
        return true;
    case TPaymentMaskKind::Menu:
        forms.Menu(request);
        return true;
    case TPaymentMaskKind::Money: {
        const bool holderOnly = IsHolderOnlyAnswer(response.Raw);
        // Views into response, which lives until the next send replaces it.
        const std::vector<const TVembaList*> holders = forms.Transactions(response, request, !holderOnly);
        // Set after Transactions has run, so it replaces an action code left by that form. The
        // form runs even unshown because it collects the holders.
        if (holderOnly)
            SetActionCode(request, QStringLiteral("KI"));
        // With another action code the holder form is skipped, and the caller decides by
        // PaymentMask whether to send.
        if (!request.Operator.contains(QLatin1String("act=\"KI\"")))
            return true;
        // Returning false ends the chain here even when PaymentMask holds a reply.
        if (holders.empty())
            return false;
        forms.Holders(response, holders, request);
        return true;
    }
    }
    return false;
}

}  // namespace

QString HandlePaymentMask(TQVDRequest& request, const QString& answer, TPaymentForms& forms, const TPaymentSend& send)
{
    // Read before a form can change it, for the catch block to restore.
    const QString startAction = ActionCode(request);
    try {
        std::unique_ptr<TQVDResponse> response = Parse(answer);
        // AnswerForm must come first in the condition, since the forms it opens write the
        // PaymentMask tested after it.
        while (AnswerForm(request, *response, forms) && !request.PaymentMask.isEmpty()) {
            const QString next = send(ToWire(BuildAdminXML(request)));
            response = Parse(next);
        }
        return response->Raw;
    } catch (...) {
        // The next ordinary send must not carry a payment reply or a payment action.
        request.PaymentMask.clear();
        SetActionCode(request, startAction);
        throw;
    }
}
