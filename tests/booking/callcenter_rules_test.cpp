// The change request of the call-centre data, its answer, the cancel request and the states of the
// three back-office buttons.
#include <gtest/gtest.h>

#include "booking/callcenter_rules.h"
#include "platform/errors.h"

namespace {

THalvexHeader Header() {
    THalvexHeader h;
    h.Ver = QStringLiteral("1.0");
    h.Usr = QStringLiteral("anna");
    h.Typ = QStringLiteral("info");
    return h;
}

std::unique_ptr<TQVDResponse> Answer(const QString& text) {
    auto r = std::make_unique<TQVDResponse>();
    ParseQVDResponse(text, r.get());
    return r;
}

TEST(AdminChange, WishNoteAndMemoLinesAreEscapedContactFieldsAreNot) {
    TAdminChangeInput in;
    in.Bkc = QStringLiteral("20417");
    in.KDWunsch = QStringLiteral("Meerblick & Balkon");
    in.Email = QStringLiteral("a&b@example.org");
    in.Fax = QStringLiteral("040 1");
    in.Mobil = QStringLiteral("+49 171");
    in.CCStatusCaption = QStringLiteral("erledigt");
    in.CCRemark = QStringLiteral("Rückruf & Angebot");
    in.CCMA = QStringLiteral("MAYER");
    in.MemoLines = MemoLines(QStringLiteral("Zeile 1\nTel +49 40\nA&O\n"));
    TQVDAdminChangeRequest request;
    BuildAdminChange(in, Header(), &request);

    EXPECT_EQ(request.Header.Typ, "admin");
    EXPECT_EQ(request.Header.Usr, "anna");
    EXPECT_EQ(request.Admin, "<admin typ=\"change\" sub=\"\" opt=\"\" bkc=\"20417\" >");
    EXPECT_EQ(request.Comment, "<comment>Meerblick %26 Balkon</comment>");
    EXPECT_EQ(request.Attachment,
              "<attachment cny=\"de\" eml=\"a&b@example.org\" fax=\"040 1\" mob=\"+49 171\" ast=\"255\" "
              "arm=\"Rückruf %26 Angebot\" anm=\"MAYER\" ><info itc=\"3\" ><line id=\"1\" >Zeile 1</line>"
              "<line id=\"2\" >Tel %2B49 40</line><line id=\"3\" >A%26O</line></info></attachment>");
    const QString xml = BuildAdminChangeXML(request);
    EXPECT_TRUE(xml.endsWith("</attachment></admin></QvdXmlRequest>")) << xml.toStdString();

    in.MemoLines.clear();
    in.CCStatusCaption = QStringLiteral("kein Status dieser Art");
    BuildAdminChange(in, Header(), &request);
    EXPECT_FALSE(request.Attachment.contains("<info")) << "no memo, no info block";
    EXPECT_TRUE(request.Attachment.contains("ast=\"\"")) << "a caption not in the table gives no code";

    EXPECT_THROW(BuildAdminChange(in, Header(), nullptr), PlatformError);
}

TEST(AdminChange, SavedUnlessRtcIsZeroOrTheAdminElementIsMissing) {
    const struct {
        const char* answer;
        bool saved;
    } cases[] = {
        {"<QvdXmlResponse>\r\n<admin typ=\"change\" bkc=\"1\" rtc=\"1\" >\r\n</QvdXmlResponse>", true},
        {"<QvdXmlResponse>\r\n<admin typ=\"change\" bkc=\"1\" rtc=\"7\" >\r\n</QvdXmlResponse>", true},
        {"<QvdXmlResponse>\r\n<admin typ=\"change\" bkc=\"1\" rtc=\"0\" >\r\n</QvdXmlResponse>", false},
        {"<QvdXmlResponse>\r\n<result txt=\"x\" />\r\n</QvdXmlResponse>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdminChangeSaved(*Answer(QString::fromLatin1(c.answer))), c.saved) << c.answer;
}

TEST(AdminChange, WhatLockingDoesBeforeSending) {
    EXPECT_EQ(SaveStartOf(nullptr), TSaveStart::NoAnswer);
    EXPECT_EQ(SaveStartOf(Answer(QStringLiteral("<x>\r\n<result txt=\"a\" />\r\n</x>")).get()), TSaveStart::NoAnswer);
    EXPECT_EQ(SaveStartOf(Answer(QStringLiteral("<x>\r\n<admin bkc=\"\" rtc=\"1\" >\r\n</x>")).get()),
              TSaveStart::NothingToDo);
    EXPECT_EQ(SaveStartOf(Answer(QStringLiteral("<x>\r\n<admin bkc=\"5\" rtc=\"1\" >\r\n</x>")).get()), TSaveStart::Send);
}

TEST(StornoBooking, CancelsTheShownRegistration) {
    const THalvexBookingParams p = BuildStornoBooking(Header(), QStringLiteral("20388"), QStringLiteral("T1"), false);
    EXPECT_EQ(p.Header.Typ, "booking");
    EXPECT_EQ(p.Booking, "<booking typ=\"cancel\" bkc=\"20388\" tml=\"T1\" prd=\"no\" rem=\"QVDD\" toc=\"\" >");
    EXPECT_TRUE(BuildStornoBooking(Header(), {}, {}, true).Booking.contains("prd=\"yes\""));
}

TEST(BackofficeButtons, FollowTheServiceTheAnswerAndTheOption) {
    const auto shown = Answer(QStringLiteral("<x>\r\n<admin bkc=\"20417\" sts=\"B\" >\r\n"
                                             "<attachment ink=\"1\" >\r\n</attachment>\r\n</x>"));
    const auto noInk = Answer(QStringLiteral("<x>\r\n<admin bkc=\"\" >\r\n<attachment ink=\"0\" >\r\n</attachment>\r\n</x>"));
    const auto bare = Answer(QStringLiteral("<x>\r\n<result txt=\"a\" />\r\n</x>"));
    using O = std::optional<bool>;
    const struct {
        const char* name;
        bool server, office;
        const TQVDResponse* response;
        std::optional<QString> btc;
        O pay, history, backoffice;
    } cases[] = {
        {"no back-office service", false, false, shown.get(), QStringLiteral("1"), false, false, false},
        {"no service, option on", false, true, shown.get(), {}, false, false, true},
        {"no answer", true, false, nullptr, {}, false, false, false},
        {"booking with ink 1, btc 1", true, false, shown.get(), QStringLiteral("1"), true, true, true},
        {"btc 2", true, false, shown.get(), QStringLiteral("2"), true, true, false},
        {"btc 2, option forces it", true, true, shown.get(), QStringLiteral("2"), true, true, true},
        {"no status answer keeps it", true, false, shown.get(), {}, true, true, O()},
        {"ink 0, no bkc", true, false, noInk.get(), {}, false, false, O()},
        {"no lists keep their buttons", true, false, bare.get(), {}, O(), O(), O()},
    };
    for (const auto& c : cases) {
        const TBackofficeButtons b = DecideButtons({c.server, c.office, c.response, c.btc});
        EXPECT_EQ(b.Zahlungsinfo, c.pay) << c.name;
        EXPECT_EQ(b.CallcenterHistorie, c.history) << c.name;
        EXPECT_EQ(b.Backoffice, c.backoffice) << c.name;
    }
    EXPECT_EQ(StatusRequestBkc(true, shown.get()), "20417");
    EXPECT_EQ(StatusRequestBkc(false, shown.get()), "");
    EXPECT_EQ(StatusRequestBkc(true, noInk.get()), "");
}

}  // namespace
