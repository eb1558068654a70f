// Feeds arbitrary answer bytes to the back-office answer parser: any text is accepted and gives
// one item per item-starting line, each with the lists its constructor makes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "platform/text_codec.h"
#include "xmlclient/backoffice_requests.h"
#include "xmlclient/vemba_list.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = FromWire(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(answer, &list);

    int starts = 0;
    for (const QString& line : SplitLines(answer))
        starts += int(line.contains(QLatin1String("<transaction"))) + int(line.contains(QLatin1String("<callcenter"))) +
                  int(line.contains(QLatin1String("<status")));
    Check(list.Count() == starts);
    for (int i = 0; i < list.Count(); ++i) {
        const TQVDBackofficeResponse* item = list.GetItem(i);
        Check(item && item->Transaction && item->Attachment && item->Attachment->SubItems && item->Services);
        for (int k = 0; k < item->Attachment->SubItems->Count(); ++k)
            Check(item->Attachment->SubItems->ItemAs<TStringList>(k) != nullptr);
    }
    Check(list.GetItem(list.Count()) == nullptr);
    return 0;
}
