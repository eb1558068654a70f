// Feeds arbitrary answer bytes to the booking-mask answer parser. It must accept any text; the
// lists it builds hold only the kinds of object their readers cast to.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/text_codec.h"
#include "xmlclient/qvd_response.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every sub-item is an attribute list, or (texts) a non-empty list of text lines.
void CheckSubItems(const TVembaList* list, bool texts)
{
    if (!list)
        return;
    Check(list->SubItems != nullptr);
    for (int i = 0; i < list->SubItems->Count(); ++i) {
        if (texts) {
            const TStringList* lines = list->SubItems->ItemAs<TStringList>(i);
            Check(lines && !lines->IsEmpty() && !dynamic_cast<const TVembaList*>(lines));
        } else {
            Check(list->SubItems->ItemAs<TVembaList>(i) != nullptr);
        }
    }
    for (int i = 0; i < list->Count(); ++i)
        (void)list->GetValue(list->Strings(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = FromWire(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TQVDResponse r;
    ParseQVDResponse(answer, &r);
    Check(r.Raw == answer);
    CheckSubItems(r.Services.get(), false);
    CheckSubItems(r.Travellers.get(), false);
    CheckSubItems(r.Attachment.get(), true);
    if (r.Comment)
        Check(r.Comment->Count() <= 1);
    if (r.AmbraMask) {
        const TQVDRespAmbraMask& m = *r.AmbraMask;
        for (int i = 0; m.Accounts && i < m.Accounts->Count(); ++i)
            Check(m.AccountAt(i) && m.AccountAt(i)->Account);
        for (int i = 0; m.CCCards && i < m.CCCards->Count(); ++i)
            Check(m.CCCardAt(i) && m.CCCardAt(i)->CCCard);
        CheckSubItems(m.Payments.get(), false);
        CheckSubItems(m.CustomerDesc.get(), false);
    }
    if (r.Confirm && r.Confirm->Details) {
        int lines = 0;
        for (int i = 0; i < r.Confirm->Details->Count(); ++i) {
            const TStringList* block = r.Confirm->Details->ObjectAs<TStringList>(i);
            Check(block && !block->IsEmpty());
            lines += block->Count();
        }
        Check(r.Confirm->DetailLines && lines <= r.Confirm->DetailLines->Count());
    }
    return 0;
}
