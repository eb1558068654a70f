#pragma once
// What a send of the booking mask runs next when the answer asks for it. Each kind is one function
// that the program plugs in; an empty function means there is nothing to run for that kind. The
// functions work on the frame's request and answer and may show modal windows over parent.
#include <QString>
#include <functional>
#include <memory>

#include "shell/session.h"
#include "xmlclient/envelope.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class QWidget;

struct TQVDFollowUps {
    // The direct-debit dialog; returns the raw text of the last answer it holds (the frame's own
    // answer when it was closed without sending).
    std::function<QString(TQVDRequest&, TQVDResponse&, const THalvexHeader&, QWidget* parent)> Direktinkasso;
    // One server-described sub-mask; returns the answer of its own send, empty when it was closed
    // without sending.
    std::function<QString(TQVDRequest&, TQVDResponse&, const QString& answer, const THalvexHeader&, QWidget* parent)>
        SubMask;
    // The payment-mask chain; returns the last answer it obtained.
    std::function<QString(TQVDRequest&, TQVDResponse&, const QString& answer, const THalvexHeader&, QWidget* parent)>
        PaymentMasks;
    // The booking confirmation printout; PaymentVariant: the variant of a payment-mask booking.
    std::function<void(const TQVDResponse&, bool PaymentVariant, const THalvexSession&, QWidget* parent)>
        PrintConfirmation;
    // Shows the wait window of a send until the returned guard is released.
    std::function<std::shared_ptr<void>(QWidget* parent)> WaitWindow;
};

// The functions every new booking frame starts with (the program sets them once at start).
void SetQVDFollowUps(TQVDFollowUps followUps);
const TQVDFollowUps& QVDFollowUps();
