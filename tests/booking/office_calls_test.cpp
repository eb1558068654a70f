// The back-office fragments of the booking frame, the payment information, the history rows and
// the paging of the lists the service pages.
#include <gtest/gtest.h>

#include "booking/office_calls.h"
#include "platform/errors.h"

namespace {

// An empty answer is allowed here and yields a list without a total, which the paging test relies
// on.
TQVDBackofficeResponseList Parsed(const QString& answer) {
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(answer, &list);
    return list;
}

// One request goes through all four kinds in turn, so a fragment that a kind does not set still
// shows the value from an earlier call.
TEST(BackofficeFragments, EachKindSetsItsFragmentsAndKeepsTheOthers) {
    TQVDBackofficeRequest r;
    // The status caption is translated into its code: "erledigt" becomes ast="255", the reverse of
    // what the history rows do.
    SetBackofficeFragments(r, kBackofficeDetail, "20417", "Notiz", 1, 1, "erledigt", "MAYER");
    EXPECT_EQ(r.Backoffice, "<backoffice typ=\"detail\" bkc=\"20417\" subtyp=\"\" che=\"1\">");
    EXPECT_EQ(r.Callcenter, "<callcenter ast=\"255\" arm=\"Notiz\" anm=\"MAYER\" />");
    // The list kind turns the start row 21 into tsc and adds the page size 20 as tmc. The empty
    // note and name passed here do not overwrite the call-centre fragment.
    SetBackofficeFragments(r, kBackofficeCallcenterList, "20417", "", 0, 21, "", "");
    EXPECT_EQ(r.Backoffice, "<backoffice typ=\"callcenter\" bkc=\"20417\" subtyp=\"list\" che=\"0\">");
    EXPECT_EQ(r.Navigation, "<navigation tsc=\"21\" tmc=\"20\" />");
    EXPECT_EQ(r.Callcenter, "<callcenter ast=\"255\" arm=\"Notiz\" anm=\"MAYER\" />") << "kept from kind 1";
    // Start row 1 is passed, yet the navigation still says 21, because the status kind does not
    // write that fragment.
    SetBackofficeFragments(r, kBackofficeStatus, "", "", 0, 1, "", "");
    EXPECT_EQ(r.Backoffice, "<backoffice typ=\"backoffice\" bkc=\"\" subtyp=\"status\" che=\"0\">");
    EXPECT_EQ(r.Navigation, "<navigation tsc=\"21\" tmc=\"20\" />");
    // Adding an entry writes the call-centre fragment anew; an empty status caption gives an empty
    // ast.
    SetBackofficeFragments(r, kBackofficeCallcenterAdd, "7", "x", 0, 1, "", "AB");
    EXPECT_EQ(r.Backoffice, "<backoffice typ=\"backoffice\" bkc=\"7\" subtyp=\"add\" che=\"0\">");
    EXPECT_EQ(r.Callcenter, "<callcenter ast=\"\" arm=\"x\" anm=\"AB\" />");
}

// An exact "bank" or an empty type means a bank account, and the other types tested mean a card.
// The comparison is case-sensitive, so "Bank" is taken for a card type.
TEST(PaymentInfo, BankOrCardByTheType) {
    const struct {
        const char* typ;
        bool card;
    } cases[] = {{"bank", false}, {"", false}, {"VISA", true}, {"Bank", true}};
    for (const auto& c : cases) {
        const auto list = Parsed(QStringLiteral("<backoffice rcc=\"1\" >\r\n<transaction id=\"1\" >\r\n"
                                                "<payment mtx=\"\" typ=\"%1\" num=\"123\" blz=\"200\" bkn=\"Haspa\" "
                                                "vld=\"12/27\" nme=\"Müller\" ink=\"A\" cur=\"EUR\" pdp=\"1\" pdu=\"2\" "
                                                "ptt=\"3\" />\r\n</transaction>\r\n</backoffice>")
                                     .arg(QLatin1String(c.typ)));
        const TVembaList* payment = FirstPayment(list);
        ASSERT_TRUE(payment) << c.typ;
        const TPaymentInfo info = PaymentInfoOf(*payment);
        // Both kinds return the same twelve fields, with those of the other kind left empty. The
        // one received num goes to dfCnb for a card and to dfAno for an account.
        EXPECT_EQ(info.Fields.size(), 12);
        EXPECT_EQ(info.Fields["dfCnb"], c.card ? "123" : "") << c.typ;
        EXPECT_EQ(info.Fields["dfPtp"], c.card ? c.typ : "") << c.typ;
        EXPECT_EQ(info.Fields["dfVmt"], c.card ? "12/27" : "") << c.typ;
        EXPECT_EQ(info.Fields["dfAno"], c.card ? "" : "123") << c.typ;
        EXPECT_EQ(info.Fields["dfBnm"], c.card ? "" : "Haspa") << c.typ;
        EXPECT_EQ(info.Fields["dfBcd"], c.card ? "" : "200") << c.typ;
        EXPECT_EQ(info.Fields["dfNme"], "Müller");
        EXPECT_EQ(info.Fields["dfptt"], "3");
        EXPECT_TRUE(info.Txt.isEmpty());
    }
    // An answer without a transaction gives a null pointer, so callers must test it before
    // PaymentInfoOf dereferences it.
    EXPECT_FALSE(FirstPayment(Parsed(QStringLiteral("<backoffice rcc=\"0\" >\r\n</backoffice>"))));
}

TEST(History, OneRowPerCallcenterEntryWithCaptions) {
    // The first entry has a known status and two comment lines, the second element is a
    // transaction without a call-centre entry, and the third carries codes that have no caption.
    const auto list = Parsed(QStringLiteral(
        "<backoffice rcc=\"3\" >\r\n"
        "<callcenter id=\"1\" anm=\"MAYER\" crd=\"2024-03-05\" crt=\"10:15\" arm=\"a\" sts=\"B\" ast=\"255\">\r\n"
        "<line>erste</line>\r\n<line>zweite</line>\r\n</callcenter>\r\n"
        "<transaction id=\"2\" >\r\n</transaction>\r\n"
        "<callcenter id=\"3\" anm=\"KAISER\" crd=\"2024-12-24\" crt=\"08:00\" arm=\"c\" sts=\"Q\" ast=\"77\">\r\n"
        "</callcenter>\r\n</backoffice>"));
    // The list maps booking status codes to captions and takes ownership of each added object.
    // Only B is known, so Q has to fall through.
    TVembaList status;
    status.AddObject(QStringLiteral("B"), std::make_unique<TStringObject>(QStringLiteral("Buchung")));
    const auto rows = HistoryRows(list, &status);
    ASSERT_EQ(rows.size(), 2u) << "the transaction without call-centre data is skipped";
    EXPECT_EQ(rows[0].Id, "1");
    // The received year-month-day date is turned round into the German day.month.year form.
    EXPECT_EQ(rows[0].Datum, "05.03.2024");
    EXPECT_EQ(rows[0].Buchungsstatus, "Buchung");
    EXPECT_EQ(rows[0].Callcenterstatus, "erledigt");
    EXPECT_EQ(rows[0].Comment, (QStringList{"erste", "zweite"}));
    EXPECT_EQ(rows[1].Buchungsstatus, "Q") << "a code the list lacks shows as received";
    // Code 255 has a caption but 77 does not, so the number itself is shown.
    EXPECT_EQ(rows[1].Callcenterstatus, "77");
    EXPECT_TRUE(rows[1].Comment.isEmpty());
    // Without a status list even B, captioned above, appears as the bare code.
    EXPECT_EQ(HistoryRows(list, nullptr)[0].Buchungsstatus, "B") << "no built-in fallback here";
}

// A missing rcc and an empty answer both count as zero, while a value that is not a number raises
// instead of passing for an empty list.
TEST(PagedTotal, RccOrNoneAndABadValueRaises) {
    EXPECT_EQ(TotalOf(Parsed(QStringLiteral("<backoffice rcc=\"45\" >\r\n</backoffice>"))), 45);
    EXPECT_EQ(TotalOf(Parsed(QStringLiteral("<backoffice btc=\"1\" >\r\n</backoffice>"))), 0);
    EXPECT_EQ(TotalOf(Parsed(QString())), 0);
    EXPECT_THROW(TotalOf(Parsed(QStringLiteral("<backoffice rcc=\"viele\" >\r\n</backoffice>"))), EConvertError);
}

// The last row in the caption is start + shown - 1, so 41 with 5 shown ends at 45. The forward
// buttons depend on that row lying before the total, the back buttons on a start after 1. An empty
// list gets its own caption and no buttons.
TEST(Paging, NavigationLineAndButtons) {
    const struct {
        int start, total, shown, perPage;
        const char* caption;
        bool back, next;
    } cases[] = {
        {1, 45, 20, 20, "1 bis 20 von 45", false, true},
        {21, 45, 20, 20, "21 bis 40 von 45", true, true},
        {41, 45, 5, 20, "41 bis 45 von 45", true, false},
        {1, 20, 20, 20, "1 bis 20 von 20", false, false},
        {1, 0, 0, 20, "Keine Einträge gefunden!", false, false},
        {51, 100, 50, 50, "51 bis 100 von 100", true, false},
        {101, 101, 1, 50, "101 bis 101 von 101", true, false},
    };
    // First shares its state with Back and Last with Next, which is why each case holds just two
    // flags.
    for (const auto& c : cases) {
        const TPageNavigation n = PageNavigation(c.start, c.total, c.shown, c.perPage);
        EXPECT_EQ(n.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(n.First, c.back) << c.caption;
        EXPECT_EQ(n.Back, c.back) << c.caption;
        EXPECT_EQ(n.Next, c.next) << c.caption;
        EXPECT_EQ(n.Last, c.next) << c.caption;
    }
}

// Last goes to the start of the final page: 45 rows by 20 give 41, but 40 give 21, since a full
// last page must not lead to an empty one. Next is capped at the total, so 51 + 100 of 60 becomes
// 60. Back is held at 1, so 26 - 50 does not go negative, and an empty list also starts at 1.
TEST(Paging, StartsOfTheButtonsStayWithinTheList) {
    const struct {
        TPageMove move;
        int start, total, perPage, expected;
    } cases[] = {
        {TPageMove::Last, 1, 45, 20, 41},   {TPageMove::Last, 1, 40, 20, 21},   {TPageMove::Next, 1, 45, 20, 21},
        {TPageMove::Back, 21, 45, 20, 1},   {TPageMove::First, 41, 45, 20, 1},  {TPageMove::Last, 1, 100, 50, 51},
        {TPageMove::Last, 1, 101, 50, 101}, {TPageMove::Back, 26, 100, 50, 1},  {TPageMove::Next, 51, 60, 100, 60},
        {TPageMove::Last, 1, 0, 50, 1},     {TPageMove::Back, 1, 0, 20, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageStart(c.move, c.start, c.total, c.perPage), c.expected)
            << int(c.move) << " from " << c.start << " of " << c.total << " by " << c.perPage;
}

}  // namespace
