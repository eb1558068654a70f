/*
 * Checks how the XML answer to a booking request ends up in the booking mask. Most tests go
 * through Show, which parses the answer text with ParseQVDResponse and hands the result to
 * ApplyResponse, which writes into a mask and a set of effects for the surrounding window. The
 * count tests build the response tree by hand and call ApplyResponse directly. GetStatusText is
 * tested on its own, with and without a list of texts from the service.
 */
#include "booking/booking_mask.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/qvd_response.h"
#include "xmlclient/vocabulary.h"

namespace {

// HALVEX_FIXTURES must be a string literal, since it is joined to the folder name at compile time.
// A file that does not open is reported but does not stop the test, which then goes on with empty
// text and fails again in the later checks.
QString FixtureText(const char* name) {
    QFile file(QStringLiteral(HALVEX_FIXTURES "/booking/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return FromWire(file.readAll());
}

// The root element is left open here and closed by kTail, so the lines between them are its
// content.
const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n");
const QString kTail = QStringLiteral("</QvdXmlResponse>\r\n");

// An answer of the given lines (each gets its line break), closed by the root's end.
QString Answer(const QStringList& lines) { return kHead + lines.join(QStringLiteral("\r\n")) + "\r\n" + kTail; }

// The announced count and the number of elements are separate arguments, so they can differ. The
// index goes into id, code and price: service 9 gets the code C9 and the price 9,00. The closing
// tag has no line break, because Answer adds one.
QString Services(int itc, int present) {
    QString s = QStringLiteral("<services itc=\"%1\">\r\n").arg(itc);
    for (int i = 1; i <= present; ++i)
        s += QStringLiteral("<service id=\"%1\" mrk=\"\" typ=\"H\" cod=\"C%1\" opt=\"\" op2=\"\" alc=\"\" cnt=\"\" vnd=\"\" "
                            "bsd=\"\" agn=\"\" sst=\"OK\" spc=\"%1,00\" />\r\n")
                 .arg(i);
    return s + QStringLiteral("</services>");
}

// An item is the raw attribute text of one traveller, so a case can leave out attributes such as
// age or tvp altogether instead of sending them empty.
QString Travellers(int itc, const QStringList& items) {
    QString s = QStringLiteral("<travellers itc=\"%1\">\r\n").arg(itc);
    for (const QString& item : items)
        s += QStringLiteral("<traveller %1 />\r\n").arg(item);
    return s + QStringLiteral("</travellers>");
}

struct Shown {
    TQVDMask mask;
    TShowEffects effects;
};

// The mask comes by value, so a caller can pass the same starting mask again and again without one
// run changing the next. Of the session values only the expedient is set; the others keep their
// defaults.
Shown Show(const QString& answer, TQVDMask mask = {}, const QString& reference = {}, const QString& expedient = {}) {
    TQVDResponse response;
    ParseQVDResponse(answer, &response);
    TQVDSessionValues session;
    session.UserExpedient = expedient;
    Shown shown{std::move(mask), {}};
    ApplyResponse(response, reference, session, shown.mask, shown.effects);
    return shown;
}

TEST(BookingMaskAnswer, AFullAnswerFillsTheMask) {
    const Shown s = Show(FixtureText("mask_plain.xml"));
    const TQVDMask& m = s.mask;
    // The expected values here are the content of mask_plain.xml, so a change to that fixture has
    // to be matched in this test.
    EXPECT_EQ(m.AgenturName, QStringLiteral("Reisebüro Sonnenschein & Co"));
    EXPECT_EQ(m.Referenz, "QVDD");
    EXPECT_EQ(m.Eingang, "20240312101500");
    EXPECT_EQ(m.Anmeldungsnr, "20417");
    EXPECT_EQ(m.Status, "Anmeldung");
    EXPECT_TRUE(m.StatusEnabled);
    EXPECT_EQ(m.StatusLine, "Anmeldung erfolgreich \"20417\"");
    EXPECT_EQ(m.Aktion, "B");
    EXPECT_EQ(m.VA, "SUN");
    EXPECT_EQ(m.Expedient, "MW");
    EXPECT_EQ(m.EXP, "MW");
    EXPECT_EQ(m.Vorgang, "V1");
    EXPECT_EQ(m.Berater, "MW");
    EXPECT_EQ(m.Services.size(), 8u);
    // Rows count from 0. Column 3 of a service row takes the cod attribute and column 12 takes
    // spc, as the case with ten services below shows.
    EXPECT_EQ(m.Services[0][3], "PMI10001");
    EXPECT_EQ(m.Services[0][12], "1298,00");
    EXPECT_EQ(m.Services[1][1], "X");
    EXPECT_EQ(m.Services[2][3], "");
    // Column 2 joins sur and pre with a slash, column 3 is the age and column 4 comes from tvp.
    // The second traveller is in the first row of the other grid.
    EXPECT_EQ(m.Travellers1[0][2], QStringLiteral("Müller/Anna"));
    EXPECT_EQ(m.Travellers1[0][3], "35");
    EXPECT_EQ(m.Travellers1[0][4], "649,00");
    EXPECT_EQ(m.Travellers2[0][2], QStringLiteral("Müller/Jan"));
    EXPECT_EQ(m.KDWunsch, QStringLiteral("Meerblick, wenn möglich"));
    EXPECT_EQ(m.Bem, "Stammkundin, Zimmer oben");
    EXPECT_EQ(m.Ges, "1298,00");
    EXPECT_EQ(m.Name, QStringLiteral("Müller"));
    EXPECT_EQ(m.Strasse, QStringLiteral("Hafenstraße 12"));
    EXPECT_EQ(m.Kundennummer, "K1001");
    EXPECT_EQ(m.Mobil, "0170 1234567");
    EXPECT_EQ(m.CCRemark, QStringLiteral("Rückruf erbeten"));
    EXPECT_EQ(m.CCMA, "MW");
    EXPECT_EQ(m.CCStatus, 1);
    EXPECT_EQ(m.Hinweise, QStringLiteral("Bitte Reisepass mitführen.\nTransfer inklusive."));
    EXPECT_TRUE(s.effects.NotesToFront);
    EXPECT_EQ(s.effects.InfoFrame, TShowEffects::Info::Hide);
}

TEST(BookingMaskAnswer, CasesOfTheShow) {
    // The old values show what the answer did to a field: overwrote it, emptied it or left it
    // alone. Show copies this mask, so all cases start from the same state.
    TQVDMask before;
    before.Travellers1[0][3] = "44";
    before.Travellers1[1][3] = "12";
    before.Name = "ALT";
    before.CCMA = "SELF";
    before.Ges = "1,00";
    before.Referenz = "OLD";

    struct Case {
        const char* name;
        QStringList lines;
        QString reference;
        QString expedient;
        std::function<void(const Shown&)> check;
    };
    const Case cases[] = {
        {"status other than A disables S",
         {"<admin bkc=\"1\" sts=\"B\" >"},
         {},
         {},
         [](const Shown& s) { EXPECT_FALSE(s.mask.StatusEnabled); }},
        {"the reference given replaces the answer's",
         {"<admin bkc=\"1\" rem=\"QVDD\" >"},
         "QMRW",
         {},
         [](const Shown& s) { EXPECT_EQ(s.mask.Referenz, "QMRW"); }},
        {"ten services grow the grid",
         {Services(10, 10)},
         {},
         {},
         [](const Shown& s) {
             // A failed ASSERT leaves just this lambda, before rows 8 and 9 are read from a grid
             // that did not grow. The loop then goes on with the next case.
             ASSERT_EQ(s.mask.Services.size(), 10u);
             EXPECT_EQ(s.mask.Services[8][3], "C9");
             EXPECT_EQ(s.mask.Services[9][12], "10,00");
         }},
        {"travellers alternate between the grids",
         {Travellers(3, {"typ=\"H\" sur=\"A\" pre=\"1\" age=\"\" tvp=\"\"", "typ=\"H\" sur=\"B\" pre=\"2\" age=\"0\" tvp=\"\"",
                         "typ=\"K\" sur=\"C\" pre=\"\" age=\"0\" tvp=\"9\""})},
         {},
         {},
         [](const Shown& s) {
             // Travellers 1, 2 and 3 go to Travellers1[0], Travellers2[0] and Travellers1[1]. An
             // empty first name still leaves the slash, hence "C/".
             EXPECT_EQ(s.mask.Travellers1[0][2], "A/1");
             EXPECT_EQ(s.mask.Travellers1[0][3], "") << "an empty age clears the cell";
             EXPECT_EQ(s.mask.Travellers1[1][2], "C/");
             EXPECT_EQ(s.mask.Travellers1[1][3], "12") << "age 0 keeps the cell";
             EXPECT_EQ(s.mask.Travellers1[1][4], "9");
             EXPECT_EQ(s.mask.Travellers2[0][2], "B/2");
         }},
        {"a traveller without type and names leaves the row, the next takes the next row",
         {Travellers(3, {"typ=\"\" sur=\"\" pre=\"\" age=\"5\"", "typ=\"H\" sur=\"B\" pre=\"\"",
                         "typ=\"H\" sur=\"C\" pre=\"\""})},
         {},
         {},
         [](const Shown& s) {
             // The skipped traveller still uses up its place: B goes to Travellers2[0] and C to
             // Travellers1[1]. Its age 5 is not written either, so the old 44 remains.
             EXPECT_EQ(s.mask.Travellers1[0][3], "44");
             EXPECT_EQ(s.mask.Travellers1[1][2], "C/");
         }},
        {"travellers beyond the rows are skipped",
         {Travellers(10, QStringList(10, "typ=\"H\" sur=\"X\" pre=\"\""))},
         {},
         {},
         [](const Shown& s) {
             // Two grids of four rows hold eight travellers. The eighth is in Travellers2[3], and
             // numbers 9 and 10 are dropped without an error, whereas the services grid grows.
             EXPECT_EQ(s.mask.Travellers1.size(), 4u);
             EXPECT_EQ(s.mask.Travellers2.size(), 4u);
             EXPECT_EQ(s.mask.Travellers2[3][2], "X/");
         }},
        {"the command loses its quotes",
         {"<operator act=\"B\" mfz=\"&quot;A&quot; B\" pgc=\"\" />"},
         {},
         {},
         [](const Shown& s) { EXPECT_EQ(s.mask.Command, "A B"); }},
        {"agent of the answer only without an own expedient",
         {"<attachment eml=\"\" anm=\"CC7\" ast=\"99\" >", "</attachment>"},
         {},
         {},
         [](const Shown& s) {
             EXPECT_EQ(s.mask.CCMA, "CC7");
             EXPECT_EQ(s.mask.CCStatus, -1) << "an unknown state selects nothing";
         }},
        {"the user's own expedient stays",
         {"<attachment eml=\"\" anm=\"CC7\" ast=\"255\" >", "</attachment>"},
         {},
         "SELF",
         [](const Shown& s) {
             // The expedient protects the agent but not the state, which is still taken from the
             // answer: 255 selects entry 6.
             EXPECT_EQ(s.mask.CCMA, "SELF");
             EXPECT_EQ(s.mask.CCStatus, 6);
         }},
        {"lists that are missing leave their fields, the total is emptied",
         {"<login agn=\"X\" />"},
         {},
         {},
         [](const Shown& s) {
             EXPECT_EQ(s.mask.Name, "ALT");
             // The total was "1,00" before, so an answer without services or travellers clears it
             // although the name and the reference survive.
             EXPECT_EQ(s.mask.Ges, "");
             EXPECT_EQ(s.mask.Referenz, "OLD");
             EXPECT_EQ(s.effects.InfoFrame, TShowEffects::Info::Keep);
             EXPECT_FALSE(s.effects.NotesToFront);
         }},
        {"paged operator information shows the information frame",
         {"<operator act=\"B\" toc=\"SUN\" pgc=\"2\" />", "<info typ=\"operator\" itc=\"1\">", "<line id=\"1\">Seite 1</line>",
          "</info>"},
         {},
         {},
         [](const Shown& s) {
             // This is the third outcome for the information frame: the full answer hides it and
             // an answer with just a login keeps it as it was.
             EXPECT_EQ(s.effects.InfoFrame, TShowEffects::Info::Show);
             EXPECT_EQ(s.effects.InfoText, "Seite 1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Show(Answer(c.lines), before, c.reference, c.expedient));
    }
}

// A list with an item count and items that each carry one attribute.
std::unique_ptr<TVembaList> Counted(const char* name, const char* sub, const QString& itc, const char* attr, int items) {
    auto list = std::make_unique<TVembaList>(QLatin1String(name), QLatin1String(sub));
    // The count is passed as text, so it can disagree with the items or be no number at all.
    list->AddObject(QStringLiteral("itc"), std::make_unique<TStringObject>(itc));
    for (int i = 1; i <= items; ++i) {
        auto item = std::make_unique<TVembaList>(QLatin1String(sub));
        item->AddObject(QLatin1String(attr), std::make_unique<TStringObject>(QStringLiteral("V%1").arg(i)));
        list->SubItems->Add(std::move(item));
    }
    return list;
}

TEST(BookingMaskAnswer, ItemCountsThatDoNotHoldRaise) {
    struct Case {
        const char* name;
        std::function<void(TQVDResponse&)> fill;
        // Counts filled rows of Services and Travellers1, not of Travellers2. With two travellers
        // present the second goes to Travellers2, so the expected number is 1.
        int filledRows;
    };
    const Case cases[] = {
        {"more services counted than present",
         [](TQVDResponse& r) { r.Services = Counted("services", "service", "3", "cod", 2); }, 2},
        {"more travellers counted than present",
         [](TQVDResponse& r) { r.Travellers = Counted("travellers", "traveller", "4", "sur", 2); }, 1},
        {"a count that is no number",
         [](TQVDResponse& r) { r.Services = Counted("services", "service", "zwei", "cod", 2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQVDResponse response;
        c.fill(response);
        TQVDMask mask;
        TShowEffects effects;
        // ApplyResponse does not roll back: it writes row by row and throws at the first missing
        // item. A caller that catches the error is left with a partly filled mask.
        EXPECT_THROW(ApplyResponse(response, {}, {}, mask, effects), PlatformError);
        int filled = 0;
        for (const TServiceRow& row : mask.Services)
            filled += !row[3].isEmpty();
        for (const TTravellerRow& row : mask.Travellers1)
            filled += !row[2].isEmpty();
        EXPECT_EQ(filled, c.filledRows) << "what came before the fault is filled";
    }
}

TEST(BookingMaskAnswer, StatusTexts) {
    TVembaList texts;
    texts.AddObject(QStringLiteral("A"), std::make_unique<TStringObject>(QStringLiteral("Anmeldung")));
    texts.AddObject(QStringLiteral("SA"), std::make_unique<TStringObject>(QStringLiteral("storniert")));
    // The cases need an entry whose code is neither A nor SA, because it must be missing from the
    // list above. With that list the code itself comes back, without it the built-in caption does.
    const TBuchungsStatusCode& builtIn = BuchungsStatusCodes.at(1);
    struct Case {
        QString code;
        const TVembaList* list;
        QString expected;
    };
    const Case cases[] = {
        {"SA", &texts, "storniert"},
        {"A", &texts, "Anmeldung"},
        {builtIn.Code, &texts, builtIn.Code},   // a list of the service is used alone
        {builtIn.Code, nullptr, builtIn.Caption},
        {"??", nullptr, "??"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(GetStatusText(c.code, c.list), c.expected);
    }
}

}  // namespace
