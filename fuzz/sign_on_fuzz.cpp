// Feeds arbitrary answers of the XML service through the transport to the sign-on's readers: the
// transport's error check, the user check, the code lists and an operator's description. The first
// byte chooses whether compressed answers were asked for.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/transport.h"
#include "xmlclient/vemba_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool compressed = data[0] & 1;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    fuzz::ServeAnswer(body);
    const THalvexHeader header = fuzz::Header(compressed);

    // The transport: an empty body raises, an answer with "<error" raises the service's error with
    // the whole answer, anything else comes back as it was received.
    QString answer = QStringLiteral("vorher");
    const QByteArray request = ToWire(SearchEnvelope(header, QStringLiteral("<info typ=\"user\" />")));
    try {
        GetHalvexXML(request, 0, answer);
        fuzz::Check(!body.isEmpty());
        if (!compressed)
            fuzz::Check(answer == FromWire(body) && !answer.contains(QLatin1String("<error")));
    } catch (const EHalvexXml& e) {
        fuzz::Check(e.message() == answer && answer.contains(QLatin1String("<error")));
    } catch (const PlatformError&) {
        fuzz::Check(body.isEmpty() || compressed);
    }

    try {
        TVembaList user(QStringLiteral("user"));
        GetUserInfo(header, &user);
        // A user line without uid falls back to the built-in id.
        if (user.Count() > 0)
            fuzz::Check(!UserID.isEmpty());
    } catch (const PlatformError&) {
    }
    try {
        TStringList codes;
        const int count = GetInfoList(header, QStringLiteral("description"), QStringLiteral("toc"),
                                      QStringLiteral("cde"), &codes);
        fuzz::Check(count == codes.Count());
        ClearObjects(codes);
    } catch (const PlatformError&) {
    }
    try {
        TVembaList address(QStringLiteral("toa"), QStringLiteral("<address"));
        const int count = GetInfoDescription(header, QStringLiteral("description"), QStringLiteral("toa"),
                                             QString(), QStringLiteral("ALD"), &address);
        fuzz::Check(count == address.Count());
        // Every description line takes in all address lines once.
        if (!compressed && !body.contains("<error")) {
            int descriptions = 0, addresses = 0;
            for (const QString& line : SplitLines(FromWire(body))) {
                descriptions += int(line.contains(QLatin1String("<description")));
                addresses += int(line.contains(QLatin1String("<address")));
            }
            fuzz::Check(address.SubItems->Count() == descriptions * addresses);
        }
    } catch (const PlatformError&) {
    }
    return 0;
}
