/*
 * Checks how the booking mask becomes the text fragments of a request, how such fragments are cut
 * back out of a saved mask, and how the first answer is classified. In the main request test a
 * fill step writes into a default TQVDMask, BuildRequestFromMask combines it with the Session()
 * values, and a check step compares complete fragments, so attribute order and blanks are part of
 * the expected result. Another test reuses one request over several builds, because values left in
 * it by an answer influence the next build. Table-driven tests name the current row through
 * SCOPED_TRACE, so a failure can be traced to its case.
 */
#include "booking/booking_mask.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"

namespace {

// The header type is "info" here while the built request is expected to say "admin", so a builder
// that copied the header unchanged would fail the first case. Tml and Production come back as "T9"
// and "yes" in the admin values.
TQVDSessionValues Session() {
    TQVDSessionValues s;
    s.Header.Ver = QStringLiteral("1.0");
    s.Header.Usr = QStringLiteral("anna");
    s.Header.Typ = QStringLiteral("info");
    s.Tml = QStringLiteral("T9");
    s.Production = true;
    return s;
}

// An untouched mask still yields every attribute with an empty value, in this order. The
// comparison is by text, so adding or moving an attribute in the builder means changing this
// constant too.
const QString kEmptyOperator = QStringLiteral(
    "<operator typ=\"\" act=\"\" knd=\"\" toc=\"\" psn=\"\" pgc=\"\" mfz=\"\" agt=\"\" prc=\"\" pr2=\"\" clt=\"\" "
    "exp=\"\" mst=\"\" bst=\"\" />");

// The two-argument arg() fills both remaining places in one pass, so a percent sequence inside typ
// is not taken for the place of cod. The id is the position in the output, not the row of the
// mask.
QString Service(int id, const QString& typ, const QString& cod) {
    return QStringLiteral("<service id=\"%1\" mrk=\"\" typ=\"%2\" cod=\"%3\" opt=\"\" op2=\"\" alc=\"\" cnt=\"\" "
                          "vnd=\"\" bsd=\"\" agn=\"\" />")
        .arg(id)
        .arg(typ, cod);
}

// As in Service(), the texts go in together after the id, and the id counts the travellers sent.
QString Traveller(int id, const QString& typ, const QString& sur, const QString& pre, const QString& age) {
    return QStringLiteral("<traveller id=\"%1\" typ=\"%2\" sur=\"%3\" pre=\"%4\" age=\"%5\" />")
        .arg(id)
        .arg(typ, sur, pre, age);
}

// Pairs a change to an empty mask with the expectations on the request built from it. Both run
// inside the same loop, so the build call and the checks common to all cases are written once.
struct MaskCase {
    const char* name;
    std::function<void(TQVDMask&)> fill;
    std::function<void(const TQVDRequest&)> check;
};

TEST(BookingMaskRequest, FragmentsFromTheMask) {
    const MaskCase cases[] = {
        {"empty mask",
         [](TQVDMask&) {},
         [](const TQVDRequest& r) {
             EXPECT_EQ(r.Header.Typ, "admin");
             EXPECT_EQ(r.Header.Usr, "anna");
             EXPECT_EQ(r.Admin.Typ, "through");
             EXPECT_EQ(r.Admin.Sub, "");
             EXPECT_EQ(r.Admin.Opt, "attachment");
             EXPECT_EQ(r.Admin.Bkc, "");
             EXPECT_EQ(r.Admin.Tml, "T9");
             EXPECT_EQ(r.Admin.Prd, "yes");
             // "QVDD" is what stands in rem while the mask has no reference; the last case below
             // sets one and gets "REF 1" instead.
             EXPECT_EQ(r.Admin.Rem, "QVDD");
             EXPECT_EQ(r.Operator, kEmptyOperator);
             // Empty lists are still sent, with a count of 0 and separate start and end tags.
             EXPECT_EQ(r.Services, "<services itc=\"0\"></services>");
             EXPECT_EQ(r.Travellers, "<travellers itc=\"0\"></travellers>");
             // The customer fragment closes without a blank before the slash, unlike operator and
             // attachment. The exact comparison depends on that difference.
             EXPECT_EQ(r.Customer, "<customer sur=\"\" pre=\"\" str=\"\" zip=\"\" cty=\"\" add=\"\" tel=\"\" tlf=\"\" "
                                   "rmk=\"\" csn=\"\"/>");
             EXPECT_EQ(r.Attachment, "<attachment cny=\"\" eml=\"\" fax=\"\" mob=\"\" csn=\"\" ast=\"\" arm=\"\" "
                                     "anm=\"\" />");
             EXPECT_EQ(r.Comment, "<comment></comment>");
         }},
        {"services rows 2 and 5",
         [](TQVDMask& m) {
             // The first index is the row and the second the column, both from zero, so
             // Services[1] is the second row of the mask.
             m.Services[1][2] = "H";
             m.Services[1][3] = "PMI1";
             m.Services[3][3] = "NOTYPE";   // a code without a type does not count
             m.Services[4][2] = "F";
             m.Services[4][3] = "HAMPMI";
             m.Services[4][11] = "OK";      // status and price are never sent
             m.Services[4][12] = "99,00";
         },
         [](const TQVDRequest& r) {
             // Rows 2 and 5 arrive as ids 1 and 2: the numbering closes the gaps, and itc counts
             // the rows sent. The row holding "NOTYPE" is missing from both the list and the
             // count.
             EXPECT_EQ(r.Services, "<services itc=\"2\">" + Service(1, "H", "PMI1") + Service(2, "F", "HAMPMI") +
                                       "</services>");
         }},
        {"name cells and an age-only traveller",
         [](TQVDMask& m) {
             // The two traveller tables are read alternately, row by row: Travellers1[r] is place
             // 2r+1 and Travellers2[r] is place 2r+2. Travellers1[2] is therefore place 5.
             m.Travellers1[0][1] = "H";
             m.Travellers1[0][2] = "MÜLLER/ANNA/DR";
             m.Travellers2[0][2] = "SCHMIDT";
             m.Travellers1[1][2] = "/OTTO";
             m.Travellers1[2][3] = "7";    // traveller 5, only the age
             m.Travellers2[3][0] = "8";    // the number alone is no traveller
         },
         [](const TQVDRequest& r) {
             // A name cell is split at its first slash: "MÜLLER/ANNA/DR" gives sur "MÜLLER" and
             // pre "ANNA/DR", and "/OTTO" gives an empty sur. Places 1, 2, 3 and 5 are filled, so
             // the ids run from 1 to 4 without a gap.
             EXPECT_EQ(r.Travellers, "<travellers itc=\"4\">" + Traveller(1, "H", "MÜLLER", "ANNA/DR", "") +
                                         Traveller(2, "", "SCHMIDT", "", "") + Traveller(3, "", "", "OTTO", "") +
                                         Traveller(4, "", "", "", "7") + "</travellers>");
         }},
        {"head, customer and call-centre values",
         [](TQVDMask& m) {
             m.Anmeldungsnr = "20417";
             m.Referenz = "REF 1";
             m.Aktion = "B";
             m.VA = "SUN";
             m.ReiseArt = "P";
             m.Pers = "2";
             m.Command = "X";
             m.Agentur = "4711";
             m.Vorgang = "V1";
             m.Vorgang2 = "02";
             m.Berater = "KL";
             m.EXP = "MW";
             m.Name = "MÜLLER & SÖHNE";
             m.Vorname = "ANNA";
             m.Kundennummer = "K1";
             m.Bem = "FENSTER";
             m.KDWunsch = "Meerblick";
             m.Email = "a@b.de";
             // CCStatus is a position in the list of captions, not the code itself; position 6 is
             // sent as ast="255".
             m.CCStatus = 6;   // "erledigt"
             m.CCRemark = "RUF";
             m.CCMA = "MW";
         },
         [](const TQVDRequest& r) {
             EXPECT_EQ(r.Admin.Bkc, "20417");
             EXPECT_EQ(r.Admin.Rem, "REF 1");
             EXPECT_EQ(r.Operator, "<operator typ=\"\" act=\"B\" knd=\"P\" toc=\"SUN\" psn=\"2\" pgc=\"\" mfz=\"X\" "
                                   "agt=\"4711\" prc=\"V1\" pr2=\"02\" clt=\"KL\" exp=\"MW\" mst=\"\" bst=\"\" />");
             // The name is expected with its ampersand unchanged, so the fragment holds the text
             // as typed. The e-mail address belongs to the attachment and does not show up here.
             EXPECT_EQ(r.Customer, "<customer sur=\"MÜLLER & SÖHNE\" pre=\"ANNA\" str=\"\" zip=\"\" cty=\"\" add=\"\" "
                                   "tel=\"\" tlf=\"\" rmk=\"FENSTER\" csn=\"K1\"/>");
             EXPECT_EQ(r.Attachment, "<attachment cny=\"\" eml=\"a@b.de\" fax=\"\" mob=\"\" csn=\"\" ast=\"255\" "
                                     "arm=\"RUF\" anm=\"MW\" />");
             EXPECT_EQ(r.Comment, "<comment>Meerblick</comment>");
             // The operator code is also kept on the request itself. The next build compares
             // against it to decide whether mst and bst still apply.
             EXPECT_EQ(r.Toc, "SUN");
         }},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        TQVDMask mask;
        c.fill(mask);
        TQVDRequest request;
        // The request starts with a leftover Inkasso and a leftover mask reply. Building has to
        // drop the first and leave the second alone, which an initially empty request could not
        // show.
        request.Inkasso = std::make_unique<TQVDInkasso>();
        request.Mask = QStringLiteral("<mask reply />");
        BuildRequestFromMask(mask, Session(), request);
        c.check(request);
        EXPECT_FALSE(request.Inkasso);
        EXPECT_EQ(request.Mask, "<mask reply />");
    }
}

// Mst and Bst belong to the operator for which the answer delivered them. The same request is
// built four times, and the order of the steps matters, since each build sees what the previous
// one left.
TEST(BookingMaskRequest, AnswerCarriedValuesStayWithTheirOperator) {
    TQVDMask mask;
    mask.VA = QStringLiteral("SUN");
    TQVDRequest request;
    // This first build records "SUN" as the request's operator. Without it the next build would
    // have no earlier operator to match.
    BuildRequestFromMask(mask, Session(), request);
    request.Mst = QStringLiteral("M1");
    request.Bst = QStringLiteral("B1");

    BuildRequestFromMask(mask, Session(), request);   // same operator: the values are sent again
    EXPECT_TRUE(request.Operator.endsWith("mst=\"M1\" bst=\"B1\" />")) << request.Operator.toStdString();

    // With a different operator the old values must not be sent, so both attributes come out empty
    // although the same request object is used.
    mask.VA = QStringLiteral("MAR");
    BuildRequestFromMask(mask, Session(), request);
    EXPECT_TRUE(request.Operator.endsWith("mst=\"\" bst=\"\" />")) << request.Operator.toStdString();
    EXPECT_EQ(request.Toc, "MAR");

    TQVDSessionValues test = Session();
    test.Production = false;
    BuildRequestFromMask(mask, test, request);
    EXPECT_EQ(request.Admin.Prd, "no");
}

// Captions are matched with regard to case, and an unknown or null caption gives an empty code.
// That is different from "0", which is the real code of "ungelesen".
TEST(BookingMaskRequest, CallcenterCaptionsAndCodes) {
    EXPECT_EQ(CallcenterStatusCodeOf(QStringLiteral("erledigt")), "255");
    EXPECT_EQ(CallcenterStatusCodeOf(QStringLiteral("ungelesen")), "0");
    EXPECT_EQ(CallcenterStatusCodeOf(QStringLiteral("Erledigt")), "");
    EXPECT_EQ(CallcenterStatusCodeOf(QString()), "");
}

// The markers are searched without regard to case, and the end marker counts from the fragment's
// start onwards. In the joined text the operator's "/>" comes before the customer, so a search
// from the beginning would end the customer too early.
TEST(BookingMaskSaved, FragmentsAreCutFromASavedMask) {
    struct Case {
        const char* name;
        QString saved;
        QString start, end, expected;
    };
    const QString op = QStringLiteral("<operator typ=\"\" act=\"B\" toc=\"SUN\" mst=\"M1\" bst=\"B1\" />");
    const QString saved = op + "<services itc=\"0\"></services><customer sur=\"A\"/>"
                               "<travellers itc=\"0\"></travellers><attachment eml=\"x\" />"
                               "<comment>a/>b</comment>";
    // The result is put together from the markers passed in and the text between them. That is why
    // "<COMMENT>x</COMMENT>" comes back in lower case, an absent customer becomes "<customer />",
    // and an unterminated services list gains its end tag.
    const Case cases[] = {
        {"operator", saved, "<operator ", "/>", op},
        {"customer ends at its own end", saved, "<customer ", "/>", "<customer sur=\"A\"/>"},
        {"comment keeps a slash and bracket", saved, "<comment>", "</comment>", "<comment>a/>b</comment>"},
        {"upper-case tags", "<CUSTOMER SUR=\"A\"/><COMMENT>x</COMMENT>", "<comment>", "</comment>",
         "<comment>x</comment>"},
        {"missing fragment gives its markers", "<operator />", "<customer ", "/>", "<customer />"},
        {"no end marker takes the rest", "<services itc=\"1\"><service", "<services ", "</services>",
         "<services itc=\"1\"><service</services>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutSavedFragment(c.saved, c.start, c.end), c.expected);
    }

    // Joining the six fragments in the order of the saved text must give that text again, which
    // shows that no character is lost or assigned to two fragments.
    TQVDRequest request;
    CutSavedMask(saved, request);
    EXPECT_EQ(request.Operator + request.Services + request.Customer + request.Travellers + request.Attachment +
                  request.Comment,
              saved);
}

// Runs the same answer through three separate decisions, because they can overlap: "<INKASSO>"
// beside a mask asks for the payment masks and also counts as a direct-debit request, while on its
// own it leads to no mask exchange.
TEST(BookingMaskSend, DecisionsOnTheFirstAnswer) {
    struct Case {
        const char* answer;
        TMaskExchange exchange;
        bool directDebit;
        bool paymentVariant;
    };
    // Tags and the act value are matched without regard to case. Act "DR" ends the exchange and
    // "KE" leads to the payment masks, yet both count as a payment confirmation; a mask with an id
    // and no payment block asks for sub-masks.
    const Case cases[] = {
        {"<admin />", TMaskExchange::None, false, false},
        {"<MASK typ=\"x\" act=\"DR\">", TMaskExchange::Done, false, true},
        {"<mask typ=\"x\" act=\"KE\">", TMaskExchange::PaymentMasks, false, true},
        {"<mask id=\"1\"><INKASSO>", TMaskExchange::PaymentMasks, true, false},
        {"<mask id=\"1\">", TMaskExchange::SubMasks, false, false},
        {"<Inkasso>", TMaskExchange::None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(MaskExchangeOf(QString::fromUtf8(c.answer)), c.exchange);
        EXPECT_EQ(AsksForDirectDebit(QString::fromUtf8(c.answer)), c.directDebit);
        EXPECT_EQ(IsPaymentMaskConfirmation(QString::fromUtf8(c.answer)), c.paymentVariant);
    }
    EXPECT_TRUE(AsksForSubMask(QStringLiteral("<mask id=\"2\">")));
    // A mask that is already done must not ask for another one, and neither must a null answer.
    EXPECT_FALSE(AsksForSubMask(QStringLiteral("<mask act=\"dr\">")));
    EXPECT_FALSE(AsksForSubMask(QString()));
}

}  // namespace
