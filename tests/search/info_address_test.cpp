/*
 * Checks the address of the hotel information page, first as a pure function of a host and a set
 * of values, then as HotelInfoUrl builds it from the program's settings. The second path reads the
 * globals TestMode, UserCfg and UserID and the ini file next to the program path, so the test sets
 * them up and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include "platform/ini_file.h"
#include "search/info_address.h"
#include "xmlclient/globales.h"
#include "xmlclient/info_requests.h"

namespace {

TEST(InfoAddress, BuiltFromTheHotelAndTheUser)
{
    struct Case { THotelInfoValues values; QString address; };
    const Case cases[] = {
        {{"777", "ABC", "1234", "PMI", "kvx-7", "815"},
         "http://media.test/service/hotelzandrik?toc=ABC&htc=1234&gid=777&cfg=kvx-7&uid=815&dsi=PMI&apl=qmrw"},
        // What would cut or add query keys is encoded; everything else keeps its bytes.
        {{"7#7", "A&B", "12 34", "PMÜ", "50%", "a=b;c"},
         "http://media.test/service/hotelzandrik?toc=A%26B&htc=12%2034&gid=7%237&cfg=50%25&uid=a=b;c&dsi=PM%C3%9C"
         "&apl=qmrw"},
    };
    for (const Case& c : cases) {
        const QString address = HotelInfoAddress("media.test", c.values);
        EXPECT_EQ(address, c.address);
        // Parsing the address again shows that the encoding can be reversed: "A%26B" comes back as
        // "A&B" instead of splitting the query. The count of seven keys would change if a value
        // broke out of its place.
        const QUrlQuery query(QUrl::fromEncoded(address.toLatin1()));
        EXPECT_EQ(query.queryItemValue("toc", QUrl::FullyDecoded), c.values.Toc);
        EXPECT_EQ(query.queryItemValue("dsi", QUrl::FullyDecoded), c.values.Dsi);
        EXPECT_EQ(query.queryItems().size(), 7);
    }
}

TEST(InfoAddress, HostByTestModeAndUserValues)
{
    QTemporaryDir dir;
    SetProgramFilePathForTests(dir.filePath("halvex.exe"));
    UserCfg = "cfg1";
    UserID.clear();
    QString url;

    TestMode = false;
    // Outside test mode this ini entry must have no effect, as the expected address shows. The
    // empty UserID is replaced by 815.
    IniFile(ProgramIniPath()).WriteString("Hotelinfo", "Host", "127.0.0.1:9");
    HotelInfoUrl("777", "ABC", "1234", "PMI", url);
    EXPECT_EQ(url, "http://" HALVEX_MEDIA_HOST "/service/hotelzandrik?toc=ABC&htc=1234&gid=777&cfg=cfg1&uid=815"
                   "&dsi=PMI&apl=qmrw");

    TestMode = true;
    UserID = "42";
    HotelInfoUrl("777", "ABC", "1234", "PMI", url);
    EXPECT_TRUE(url.startsWith("http://127.0.0.1:9/service/hotelzandrik?")) << url.toStdString();
    EXPECT_TRUE(url.contains("&uid=42&"));
    // With test mode on but no ini entry, the host falls back to HALVEX_MEDIA_TEST_HOST.
    IniFile(ProgramIniPath()).EraseSection("Hotelinfo");
    HotelInfoUrl("777", "ABC", "1234", "PMI", url);
    EXPECT_TRUE(url.startsWith("http://" HALVEX_MEDIA_TEST_HOST "/")) << url.toStdString();

    TestMode = false;
    UserCfg.clear();
    UserID.clear();
    SetProgramFilePathForTests({});
}

}  // namespace
