// Feeds arbitrary answer bytes to the booking answer parser: any text is accepted, the lists made
// by the constructor stay in place and the trips are attribute lists.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/text_codec.h"
#include "xmlclient/booking_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = FromWire(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TKVXBookingResponse r;
    ParseBookingResponse(answer, &r);
    if (!r.Booking || !r.Price || !r.Payment || !r.Person || !r.Hotel || !r.Charter || !r.InfoLines ||
        !r.Charter->SubItems)
        __builtin_trap();
    for (int i = 0; i < r.Charter->SubItems->Count(); ++i)
        if (!r.Charter->SubItems->ItemAs<TVembaList>(i))
            __builtin_trap();
    if (!answer.contains(QLatin1String("<INFO")) && !r.InfoLines->IsEmpty())
        __builtin_trap();
    return 0;
}
