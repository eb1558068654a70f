#include "search/info_address.h"

#include <QUrl>

#include "platform/ini_file.h"
#include "xmlclient/globales.h"
#include "xmlclient/info_requests.h"

namespace {

QString QueryValue(const QString& value)
{
    // Every printable ASCII character but these three stays as it is.
    static const QByteArray kKept = [] {
        QByteArray kept;
        for (char c = '!'; c <= '~'; ++c)
            if (c != '&' && c != '#' && c != '%')
                kept += c;
        return kept;
    }();
    return QString::fromLatin1(QUrl::toPercentEncoding(value, kKept));
}

}  // namespace

QString HotelInfoAddress(const QString& host, const THotelInfoValues& v)
{
    return QStringLiteral("http://%1%2?toc=%3&htc=%4&gid=%5&cfg=%6&uid=%7&dsi=%8&apl=qmrw")
        .arg(host, kHotelInfoPath, QueryValue(v.Toc), QueryValue(v.Htc), QueryValue(v.Gid), QueryValue(v.Cfg),
             QueryValue(v.Uid), QueryValue(v.Dsi));
}

QString HotelInfoHost()
{
    if (!TestMode)
        return QStringLiteral(HALVEX_MEDIA_HOST);
    const QString host =
        IniFile(ProgramIniPath()).ReadString(QStringLiteral("Hotelinfo"), QStringLiteral("Host")).trimmed();
    return host.isEmpty() ? QStringLiteral(HALVEX_MEDIA_TEST_HOST) : host;
}

void HotelInfoUrl(const QString& Gid, const QString& Toc, const QString& Htc, const QString& Dsi, QString& Url)
{
    Url = HotelInfoAddress(HotelInfoHost(), {Gid, Toc, Htc, Dsi, UserCfg, UserID.isEmpty() ? UserIDFallback : UserID});
}
