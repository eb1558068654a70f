// Feeds arbitrary received bytes to the unpacking of compressed answers. A PlatformError is the
// routine's documented answer to data it cannot place; anything else is a fault.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "platform/errors.h"
#include "xmlclient/transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray stream(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const QByteArray request = "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                      "<VembaXmlRequest ver=\"1.0\" usr=\"u\" pwd=\"p\" typ=\"info\" enc=\"gzip\">";
    QByteArray result;
    try {
        UnzipAnswer(stream, request, result);
    } catch (const PlatformError&) {
        return 0;
    }
    // A result always starts with the head that was read before the packed data.
    if (!result.isEmpty() && !stream.startsWith(result.left(result.indexOf("\r\n"))))
        __builtin_trap();
    return 0;
}
