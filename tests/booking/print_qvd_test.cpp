// The mask printout and the booking confirmations: their rules, and what reaches paper through the
// shipped layout files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPdfDocument>
#include <QTemporaryDir>

#include "booking/print_qvd.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "standin/standin_server.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"

namespace {

// Turns the text into UTF-8, so that gtest prints a failing value readably.
std::string S(const QString& text) { return text.toStdString(); }

// Gives the raw bytes of a file below the fixtures' print folder. A file that can't be opened
// marks the test as failed but doesn't end it; the result is then empty.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(HALVEX_FIXTURES "/print/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Parses a fixture anew on each call, so a test may change its answer without touching another's.
std::unique_ptr<TQVDResponse> Answer(const char* name)
{
    auto response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(FromWire(Fixture(name)), response.get());
    return response;
}

// Makes a one-coloured picture in memory. Its size is what matters: the dump names an image by its
// pixels, so 620 by 877 is found again there as "image 620x877".
QByteArray Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG"));
    return bytes;
}

TEST(PrintRules, DetailPrice)
{
    // The expected prices use the German point for thousands and comma for decimals. The default
    // locale holds for the whole process, so a test that depends on it sets it itself.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The last eight characters are the amount in cents: 00123456 is 123456 cents, hence 1.234,56.
    // A minus anywhere in the blanks before them makes the price negative. A blank among the
    // eight, an amount of zero or a field that is too short gives an empty text.
    const QList<std::pair<QString, QString>> cases = {
        {"       00123456", "1.234,56"},
        {"   -   00123456", "-1.234,56"},
        {"-      00000100", "-1,00"},
        {"       12345678901", "456.789,01"},   // longer field: the last eight count
        {"       00000050", "0,50"},                // cents are no euros
        {"       00000000", ""},
        {"       0000 050", ""},
        {"0000050", ""},                           // shorter than eight
        {"               ", ""},
        {"", ""},
    };
    for (const auto& [field, price] : cases)
        EXPECT_EQ(S(FormatDetailPrice(field)), S(price)) << S(field);
}

TEST(PrintRules, DetailLineColumns)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The columns are 2 for the number, 1 for the title, 20 for the name, 2 for the age, 40 for
    // the text and 15 for the price field, 80 characters together. The name keeps its trailing
    // blanks.
    const QString line = QStringLiteral("01HSommer, Anna        42Flug HAM-PMI 12.06.24 Hotel Playa Mar DZ       00123456");
    EXPECT_EQ(ParseDetailLine(line), (TConfirmDetailRow{"01", "H", "Sommer, Anna        ", "42",
                                                        "Flug HAM-PMI 12.06.24 Hotel Playa Mar DZ", "1.234,56"}));
    // A line that ends early is no error: the name takes what is left and the later columns stay
    // empty.
    EXPECT_EQ(ParseDetailLine(QStringLiteral("02FMüller")), (TConfirmDetailRow{"02", "F", "Müller", "", "", ""}));
    EXPECT_EQ(ParseDetailLine(QString()), TConfirmDetailRow{});
}

TEST(PrintRules, ConfirmDate)
{
    // Six digits are read as day, month and two-digit year, and the year is put into the 2000s, so
    // 99 becomes 2099. The shorter texts come back unchanged.
    const QList<std::pair<QString, QString>> cases = {
        {"010307", "01.03.2007"}, {"311299", "31.12.2099"}, {"0103", "0103"}, {"", ""}};
    for (const auto& [text, date] : cases)
        EXPECT_EQ(S(FormatConfirmDate(text)), S(date)) << S(text);
}

TEST(PrintRules, CertificateList)
{
    struct Case {
        QString list;
        QString toc;
        bool listed;
    };
    // An entry counts only with its ".jpg" and the comma after it, which is why the last name of a
    // list without a final comma isn't found. Case doesn't matter, a part of a name such as YZ
    // doesn't match, and an empty code is never listed.
    const QList<Case> cases = {
        {"abc.jpg,xyz.jpg,", "XYZ", true}, {"abc.jpg,xyz.jpg,", "abc", true}, {"abc.jpg,xyz.jpg", "XYZ", false},
        {"abc.jpg,xyz.jpg,", "YZ", false}, {"ABC.JPG,", "abc", true},         {"abc.jpg,", "", false},
    };
    for (const Case& c : cases) {
        // The names stand in one string, separated by commas; the string list has just this single
        // element.
        const QStringList list{c.list};
        EXPECT_EQ(CertificateListed(&list, c.toc), c.listed) << S(c.list) << " " << S(c.toc);
    }
    EXPECT_FALSE(CertificateListed(nullptr, QStringLiteral("XYZ")));
    EXPECT_TRUE(CertificateUrl(QStringLiteral("XYZ")).endsWith(QStringLiteral("/s_schein/XYZ.jpg")));
    // Slash and blank are percent-encoded, so a code stays one path segment below s_schein.
    EXPECT_TRUE(CertificateUrl(QStringLiteral("../a b")).endsWith(QStringLiteral("/s_schein/..%2Fa%20b.jpg")));
}

TEST(PrintRules, Addresses)
{
    TVembaList description(QStringLiteral("toc"), QStringLiteral("address"));
    description.AddObject(QStringLiteral("cde"), std::make_unique<TStringObject>(QStringLiteral("Sonnenreisen GmbH")));
    EXPECT_EQ(S(OperatorAddressText(description)), "Sonnenreisen GmbH");   // no address: the name alone
    auto address = std::make_unique<TVembaList>(QStringLiteral("<address"));
    // The first pair spells out its type; the bare braces after it take theirs from it.
    for (const auto& [name, value] : {std::pair{"str", "Hafenstraße 12"}, {"cny", "D"}, {"zip", "20457"}, {"cty", "Hamburg"}})
        address->AddObject(QString::fromUtf8(name), std::make_unique<TStringObject>(QString::fromUtf8(value)));
    // The list passes into the ownership of SubItems, so address must not be used after this.
    description.SubItems->Add(std::move(address));
    // The parts are joined with CR LF, and the country code goes in front of the postcode with a
    // hyphen.
    EXPECT_EQ(S(OperatorAddressText(description)), "Sonnenreisen GmbH\r\nHafenstraße 12\r\nD-20457 Hamburg");

    TVembaList customer(QStringLiteral("customer"));
    for (const auto& [name, value] : {std::pair{"pre", "Anna"}, {"sur", "Sommer"}, {"str", "Lindenallee 7"}, {"zip", "20249"},
                                      {"cty", "Hamburg"}})
        customer.AddObject(QString::fromUtf8(name), std::make_unique<TStringObject>(QString::fromUtf8(value)));
    // For a customer the first name precedes the surname, and an empty line separates the street
    // from the town.
    EXPECT_EQ(S(CustomerAddressText(customer)), "Anna Sommer\r\nLindenallee 7\r\n\r\n20249 Hamburg");
}

TEST(PrintRules, MaskTexts)
{
    TQVDMaskTexts mask;
    mask.stStatus = QStringLiteral("Buchung &amp; Zahlung OK");
    // The same entity as in stStatus, but this field is printed as it stands: only stStatus is
    // decoded, as the two checks below show.
    mask.dfStatus = QStringLiteral("OK &amp; gut");
    mask.dfVorgang = QStringLiteral("V-1");
    // The first index is the row and counts from 0, so row 2 prints as the third service line;
    // column 2 is its Leistung and column 11 its Preis.
    mask.grdLeistungen[2][2] = QStringLiteral("Hotel Playa");
    mask.grdLeistungen[2][11] = QStringLiteral("1.298,00");
    // The persons are numbered differently from the services: row 2 of this grid prints as person
    // 5, not 3.
    mask.grdPersonen1[2][1] = QStringLiteral("Sommer/Mia");
    mask.memQVDVAHinweis = QStringLiteral("Zeile 1\nZeile &lt;2&gt;");
    const auto texts = MaskPrintTexts(mask);
    // The order of the texts is fixed: 16 single fields, then 8 service lines of 12 columns, the
    // memo, 32 person texts and 16 more fields. The positions used below follow from it, such as
    // 16 + 96 = 112 for the memo.
    ASSERT_EQ(texts.size(), 16u + 96u + 1u + 32u + 16u);
    std::map<QString, QString> byName;
    for (const TMaskPrintText& t : texts)
        byName[t.Name] = t.Text;
    // A map keeps one entry per name, so a repeated name would make it smaller than the list.
    EXPECT_EQ(byName.size(), texts.size());   // no name twice
    EXPECT_EQ(texts[16].Name, QStringLiteral("qrlblLeist1M"));
    EXPECT_EQ(texts[16 + 95].Name, QStringLiteral("qrlblLeist8Preis"));
    EXPECT_EQ(texts[112].Kind, TReportKind::Memo);
    EXPECT_EQ(S(byName["qrlblStatus2"]), "Buchung & Zahlung OK");
    EXPECT_EQ(S(byName["qrlblStatus1"]), "OK &amp; gut");
    // The blank after the number is part of the printed text.
    EXPECT_EQ(S(byName["qrlblVorgang"]), "V-1 ");
    EXPECT_EQ(S(byName["qrlblLeist3Leistung"]), "Hotel Playa");
    EXPECT_EQ(S(byName["qrlblLeist3Preis"]), "1.298,00");
    EXPECT_EQ(S(byName["qrlblLeist2Leistung"]), "");
    EXPECT_EQ(S(byName["qrlblPers5Name"]), "Sommer/Mia");
    EXPECT_EQ(S(byName["qrlblPers6Name"]), "");
    // Entities are decoded here too, and the bare line feed becomes CR LF.
    EXPECT_EQ(S(byName["PeakMemo"]), "Zeile 1\r\nZeile <2>");
}

// Printouts through the shipped layout files into an output folder, against a stand-in for the XML
// service and the certificate host.
class Printouts : public ::testing::Test {
protected:
    // Redirects what a printout reaches outside itself: the XML service and certificate host go to
    // the local server, the reports to a temporary folder. TearDown must undo each global change
    // made here.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Started first, because the client and the ini file below take their address from
        // HostPort.
        ASSERT_TRUE(server.Start(0));
        server.SetDefaultAnswers(true);
        // Only two pictures are answered here. XYZ is a real image and BAD is text under a
        // picture's name; for other requests, such as ABC.jpg, the handler gives no reply of its
        // own.
        server.SetHandler([this](const standin::RecordedRequest& request) -> std::optional<standin::Reply> {
            if (request.method == "GET" && request.path == "/s_schein/XYZ.jpg")
                return standin::Reply::Plain(Jpeg(620, 877));
            if (request.method == "GET" && request.path == "/s_schein/BAD.jpg")
                return standin::Reply::Plain("kein Bild");
            return std::nullopt;
        });
        // The global client is taken out and kept, so that TearDown can put the same object back.
        saved = TakeHalvexServer();
        SetHalvexServer(std::make_unique<THalvexServer>());
        HalvexServer()->SetServer(server.HostPort());
        HalvexServer()->SetScript(QStringLiteral("vembaxml.php"));
        HalvexServer()->SetZipped(false);
        savedTestMode = TestMode;
        TestMode = true;
        IniFile ini(ProgramIniPath());
        // Certificates are fetched from the host named in the ini file, so this entry leads them
        // to the local server as well.
        ini.WriteString(QStringLiteral("Sicherungsscheine"), QStringLiteral("Host"), server.HostPort());
        qputenv("HALVEX_REPORT_OUT", out.path().toLocal8Bit());
        print.Folder = QStringLiteral(HALVEX_BINARY_DIR);
        // A fixed clock makes the printed date predictable: it appears as "12.03.2024 - 10:15" in
        // the confirmation.
        print.Now = [] { return QDateTime(QDate(2024, 3, 12), QTime(10, 15)); };
        session.FHeader.Usr = QStringLiteral("anna");
        session.FHeader.Pwd = QStringLiteral("geheim");
        // One string again, with the final comma that lets its last entry count. The names are in
        // lower case while the operator codes are in capitals.
        session.FSicherungsscheine = std::make_unique<QStringList>(QStringList{QStringLiteral("abc.jpg,xyz.jpg,bad.jpg,")});
    }
    void TearDown() override
    {
        qunsetenv("HALVEX_REPORT_OUT");
        QFile::remove(ProgramIniPath());
        TestMode = savedTestMode;
        // This drops the test's client before the server it points to is stopped.
        SetHalvexServer(std::move(saved));
        server.Stop();
    }
    // Reads the text dump that a printout leaves under its layout's base name. A missing file
    // gives an empty string, which the tests also use to see that nothing was printed.
    QString Dump(const char* base)
    {
        QFile file(out.filePath(QString::fromLatin1(base) + QStringLiteral(".txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
    // Prints the confirmation of a fixture answer through the file its kind asks for and gives the
    // dump; every component the printout writes must be in the shipped file.
    QString PrintFixture(const char* fixture, bool ambra, const char* base)
    {
        auto response = Answer(fixture);
        // The kind decides which layout file is used, so a wrong kind would otherwise show up only
        // as a missing dump.
        EXPECT_EQ(IsAmbraConfirmation(*response), ambra);
        print.PrintBestaetigung(*response, session, nullptr);
        EXPECT_TRUE(print.MissingComponents.isEmpty()) << S(print.MissingComponents.join(u' '));
        return Dump(base);
    }
    // Pages count from 0, so page 1 is the second sheet. A file that can't be loaded or a page
    // past the end gives an empty text.
    QString PdfText(const char* base, int page)
    {
        QPdfDocument pdf;
        if (pdf.load(out.filePath(QString::fromLatin1(base) + QStringLiteral(".pdf"))) != QPdfDocument::Error::None)
            return {};
        return page < pdf.pageCount() ? pdf.getAllText(page).text() : QString();
    }
    // The dump's line of a component on a page section ("name=value"), or empty.
    static QString DumpValue(const QString& dump, const QString& page, const QString& name)
    {
        const qsizetype from = dump.indexOf(u'[' + page + u']');
        if (from < 0)
            return {};
        // The section ends where the next bracket starts a line; the search begins one character
        // further on to pass this page's own bracket. On the last page nothing is found, and -1
        // makes mid() take the rest.
        const qsizetype end = dump.indexOf(QStringLiteral("\n["), from + 1);
        const QString section = dump.mid(from, end < 0 ? -1 : end - from);
        for (const QString& line : section.split(u'\n')) {
            // The equals sign belongs to the match: without it qrlblBest would also hit the line
            // of qrlblBestArt. Splitting into lines works because breaks inside a value are
            // written out as \r\n in the dump.
            if (line.startsWith(name + u'='))
                return line.mid(name.size() + 1);
        }
        // Differs from an empty value on purpose: a check for "" passes for a component that was
        // written empty, but not for one that is absent from its page.
        return QStringLiteral("<none>");
    }

    standin::Server server;
    std::unique_ptr<THalvexServer> saved;
    bool savedTestMode = false;
    // A fresh folder for each test, removed together with the fixture object, so no dump of an
    // earlier test can be read by mistake.
    QTemporaryDir out;
    TQVDPrint print;
    THalvexSession session;
};

TEST_F(Printouts, MaskPrintoutFillsEveryComponentOfTheShippedFile)
{
    TQVDMaskTexts mask;
    mask.dfAgenturName = QStringLiteral("Reisebüro Sonnenschein");
    mask.dfAnmeldungsnr = QStringLiteral("A-20417");
    mask.stStatus = QStringLiteral("Buchung &amp; Zahlung bestätigt");
    mask.dfVorgang = QStringLiteral("V-20417");
    mask.cmbVA = QStringLiteral("XYZ");
    mask.grdLeistungen[2] = {"X", "", "Hotel", "Playa Mar", "DZM", "HP", "2", "1206", "1906", "1-2", "", "1.298,00"};
    mask.grdPersonen1[2] = {"K", "Sommer/Mia", "08", "499,00"};
    mask.dfName = QStringLiteral("Sommer");
    mask.dfGes = QStringLiteral("2.468,62");
    mask.cmbCCStatus = QStringLiteral("Rückruf");
    print.PrintMask(mask, nullptr);
    // The printout collects the names it can't find in the layout; an empty list means that the
    // shipped file has each component written here.
    EXPECT_TRUE(print.MissingComponents.isEmpty()) << S(print.MissingComponents.join(u' '));
    EXPECT_FALSE(print.RvProject1.IsOpen());

    const QString dump = Dump("PrintQVD");
    EXPECT_TRUE(dump.startsWith(QStringLiteral("file=PrintQVD.rav\nreport=Report1\npages=Report1.Page1\n"))) << S(dump);
    const QString page = QStringLiteral("Report1.Page1");
    const QList<std::pair<QString, QString>> expected = {
        {"qrlblStatus2", "Buchung & Zahlung bestätigt"}, {"qrlblVorgang", "V-20417 "},
        {"qrlblLeist3Leistung", "Hotel"}, {"qrlblLeist3Ub", "Playa Mar"}, {"qrlblLeist3Preis", "1.298,00"},
        {"qrlblLeist4Leistung", ""}, {"qrlblPers5Name", "Sommer/Mia"}, {"qrlblPers6Name", ""},
        {"qrlblCCStatus", "Rückruf"}, {"qrlblGesamt", "2.468,62"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(S(DumpValue(dump, page, name)), S(value)) << S(name);
    // The dump shows what was handed to the components, the PDF what can be read on the sheet. The
    // heading "Reservierungsanfrage" isn't set by this test.
    const QString text = PdfText("PrintQVD", 0);
    for (const char* shown : {"Reservierungsanfrage", "Reisebüro Sonnenschein", "A-20417", "Playa Mar", "Sommer/Mia",
                              "2.468,62", "Rückruf"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
}

TEST_F(Printouts, ComponentMissingInTheFileIsLeftOut)
{
    QTemporaryDir folder;
    QFile source(QStringLiteral(HALVEX_BINARY_DIR "/PrintQVD.rav"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray layout;
    for (const QByteArray& line : source.readAll().split('\n')) {
        // Drops the line that defines the component. The quotes are part of the search, so a
        // longer name that merely contains this one stays in.
        if (!line.contains("\"qrlblMfz\""))
            layout += line + '\n';
    }
    QFile copy(folder.filePath(QStringLiteral("PrintQVD.rav")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(layout);
    // Closing writes out buffered data; the printout opens the same file by its path right after.
    copy.close();
    print.Folder = folder.path();
    TQVDMaskTexts mask;
    mask.dfCommand = QStringLiteral("MFZ");
    mask.dfName = QStringLiteral("Sommer");
    print.PrintMask(mask, nullptr);
    // The missing component is reported with report and page in front of its name, and the
    // printout still goes on: the next check finds qrlblName filled.
    EXPECT_EQ(print.MissingComponents, QStringList{QStringLiteral("Report1.Page1.qrlblMfz")});
    EXPECT_EQ(S(DumpValue(Dump("PrintQVD"), QStringLiteral("Report1.Page1"), QStringLiteral("qrlblName"))), "Sommer");
}

TEST_F(Printouts, MissingLayoutFileEndsThePrintoutWithItsMessage)
{
    QTemporaryDir empty;
    print.Folder = empty.path();
    // The message names the full path, so the expected text is built from the temporary folder.
    const QString file = QDir(empty.path()).filePath(QStringLiteral("PrintQVD_DR.rav"));
    try {
        print.PrintConfirmation(*Answer("confirmation_dr.xml"), session, nullptr);
        // Reached only when no exception came; without it a printout that succeeds would pass the
        // test.
        FAIL() << "nothing raised";
    } catch (const EReportError& error) {
        EXPECT_EQ(S(error.message()), S(QStringLiteral("Die Berichtsdatei \"%1\" wurde nicht gefunden.").arg(file)));
    }
    // The project must be closed on the error path too.
    EXPECT_FALSE(print.RvProject1.IsOpen());
    EXPECT_TRUE(Dump("PrintQVD_DR").isEmpty());
}

TEST_F(Printouts, ConfirmationWithCertificatePage)
{
    const QString dump = PrintFixture("confirmation_dr.xml", false, "PrintQVD_DR");
    EXPECT_TRUE(dump.contains(QStringLiteral("\npages=Report1.Page1,Report1.Page2\n"))) << S(dump);
    const QString page = QStringLiteral("Report1.Page1");
    // The person columns are one component each, with the four lines joined by CR LF, so a row
    // stays aligned only if an empty value keeps its line. PeakMemo holds the operator's address
    // here, while in the mask printout that name holds the note.
    const QList<std::pair<QString, QString>> expected = {
        {"qrmemAgentur", "Reisebüro Sonnenschein\\r\\nJungfernstieg 1\\r\\n20354 Hamburg"},
        {"PeakMemo", "XYZ\\r\\nHafenstraße 12\\r\\nDeutschland-20457 Hamburg"},
        {"qrlblBestArt", "Buchungsbestätigung"},
        {"qrlblBest", "B-20417"},
        {"qrlblLeistBeginn", "12.06.2024"},
        {"qrlblVom", "12.03.2024 - 10:15"},
        {"qrlblAgentur", "4711"},
        {"qrlblVorgang", "V-20417"},
        {"qrlblBst", "OK"},
        {"qrlblzusatzInfo", "Bitte prüfen Sie alle Angaben.\\r\\nZug zum Flug 1. Klasse & inklusive"},
        {"qrlblNr", "01\\r\\n02\\r\\n03\\r\\n04"},
        {"qrlblAnr", "H\\r\\nF\\r\\nK\\r\\nB"},
        {"qrlblName", "Sommer, Anna        \\r\\nMüller, Jonas  \\r\\nSommer, Mia         \\r\\nSommer, Ben         "},
        {"qrlblAlter", "42\\r\\n40\\r\\n08\\r\\n 1"},
        {"qrlblPreis", "1.234,56\\r\\n1.234,56\\r\\n-50,00\\r\\n0,50"},
        {"qrlblTotal", "2.468,62 EUR"},
        {"qrlblKdWunsch", "Kundenwunsch: Meerblick & Balkon\\r\\nBitte ruhiges Zimmer mit Meerblick\\r\\n"},
        {"qrlblCustTel", "040 123456"},
        {"qrmemCustAdress", "Anna Sommer\\r\\nLindenallee 7\\r\\n\\r\\n20249 Hamburg"},
        {"qrlblCustFax", "040 123457"},
        {"qrlblCustMob", "0171 555 1234"},
        {"qrlblCustMail", "anna.sommer@example.de"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(S(DumpValue(dump, page, name)), S(value)) << S(name);
    // The size is that of the served picture, so the image on the second page came from the
    // certificate host.
    EXPECT_EQ(S(DumpValue(dump, QStringLiteral("Report1.Page2"), QStringLiteral("Sicherung"))), "image 620x877");

    // The operator's address was asked for with the session's header.
    bool asked = false;
    // Both texts must be in the same request; found in two different ones they would not count.
    for (const auto& request : server.Requests())
        asked |= request.XmlDocument().contains("<info typ=\"description\" sub=\"toa\" opt=\"\" toc=\"XYZ\">") &&
                 request.XmlDocument().contains("usr=\"anna\"");
    EXPECT_TRUE(asked);

    const QString text = PdfText("PrintQVD_DR", 0);
    for (const char* shown : {"Reisebestätigung", "Reisebüro Sonnenschein", "B-20417", "Müller, Jonas", "-50,00",
                              "2.468,62 EUR", "Anna Sommer", "20249 Hamburg", "Hafenstraße 12"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << S(text);
    EXPECT_TRUE(PdfText("PrintQVD_DR", 1).contains(QStringLiteral("Sicherungsschein")));
}

TEST_F(Printouts, ConfirmationOfAnOperatorWithoutCertificatePrintsWithoutThePage)
{
    auto response = Answer("confirmation_dr.xml");
    *session.FSicherungsscheine = QStringList{QStringLiteral("abc.jpg,xyz.jpg")};   // the list lacks the final comma
    // An unlisted certificate is no error: the page is left out and the confirmation is printed. A
    // listed one that can't be fetched ends the printout, as the next test shows.
    print.PrintConfirmation(*response, session, nullptr);
    const QString dump = Dump("PrintQVD_DR");
    EXPECT_TRUE(dump.contains(QStringLiteral("\npages=Report1.Page1\n"))) << S(dump);
    EXPECT_EQ(S(DumpValue(dump, QStringLiteral("Report1.Page1"), QStringLiteral("qrlblBest"))), "B-20417");
}

TEST_F(Printouts, ListedCertificateThatCannotBeHadEndsThePrintoutUnprinted)
{
    // The code is listed in each case, so a picture is expected and its absence has to stop the
    // printout. Both confirmation kinds are covered.
    const struct {
        const char* list;
        const char* toc;
        bool ambra;
    } cases[] = {
        {"bad.jpg,", "BAD", false},   // the host sends no picture
        {"abc.jpg,", "ABC", false},   // not on the host
        {"bad.jpg,", "BAD", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.toc) + (c.ambra ? " payment mask" : ""));
        auto response = Answer(c.ambra ? "confirmation_ambra.xml" : "confirmation_dr.xml");
        // The fixture's own operator code is replaced, so that it matches the list of this case.
        response->Operator->SetValue(QStringLiteral("toc"), QLatin1String(c.toc));
        *session.FSicherungsscheine = QStringList{QLatin1String(c.list)};
        try {
            print.PrintBestaetigung(*response, session, nullptr);
            ADD_FAILURE() << "printed without its certificate";
        } catch (const PlatformError& error) {
            EXPECT_EQ(S(error.message()), S(kCertificateFailedText.arg(QLatin1String(c.toc) + QStringLiteral(".jpg"))));
        }
        EXPECT_FALSE(print.RvProject1.IsOpen());
        // Checked after each case: the failure must come before a dump or PDF is written.
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << "nothing half printed";
    }
}

TEST_F(Printouts, ConfirmationWithPaymentMaskHasAPagePerBlock)
{
    const QString dump = PrintFixture("confirmation_ambra.xml", true, "PrintQVD_DRambra");
    EXPECT_TRUE(dump.contains(QStringLiteral("\npages=Report1.Page1,Report1.Page2,Report1.Page3,Report1.Page9\n")))
        << S(dump);
    // The fixture has three blocks, and each gets a page of its own with its number in qrlblpnr
    // and the total in qrlblpfr. The booking and customer data are repeated on each of them.
    for (int i = 1; i <= 3; ++i) {
        const QString page = QStringLiteral("Report1.Page%1").arg(i);
        SCOPED_TRACE(S(page));
        EXPECT_EQ(S(DumpValue(dump, page, QStringLiteral("qrlblpnr"))), S(QString::number(i)));
        EXPECT_EQ(S(DumpValue(dump, page, QStringLiteral("qrlblpfr"))), "3");
        EXPECT_EQ(S(DumpValue(dump, page, QStringLiteral("qrlbldnr"))), "D-9921");
        EXPECT_EQ(S(DumpValue(dump, page, QStringLiteral("qrlblprd"))), "Mallorca Sommer");
        EXPECT_EQ(S(DumpValue(dump, page, QStringLiteral("qrlblCustTel"))), "040 123456");
    }
    // Each line of the block ends with CR LF, the last one included.
    EXPECT_EQ(S(DumpValue(dump, QStringLiteral("Report1.Page2"), QStringLiteral("qrMemoDetail"))),
              "Restzahlung\\r\\nRestzahlung           bis 12.05.24     1.974,90 EUR\\r\\n");
    // The certificate stays on Page9 even though only three blocks are printed; pages 4 to 8 are
    // left out.
    EXPECT_EQ(S(DumpValue(dump, QStringLiteral("Report1.Page9"), QStringLiteral("Sicherung"))), "image 620x877");
    // Index 1 is the second printed sheet, here Page2 with the final payment.
    const QString text = PdfText("PrintQVD_DRambra", 1);
    for (const char* shown : {"Buchungsbestätigung", "Restzahlung", "1.974,90 EUR", "D-9921", "Anna Sommer"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << S(text);
}

TEST_F(Printouts, EightBlocksFillEveryPageOfThePaymentMaskFile)
{
    auto response = Answer("confirmation_ambra.xml");
    // Added to the fixture's three blocks, these five make eight, as many as the layout has pages
    // before the certificate.
    for (int i = 4; i <= 8; ++i) {
        auto block = std::make_unique<TStringList>();
        block->Add(QStringLiteral("Block %1").arg(i));
        response->Confirm->Details->AddObject(QString::number(i), std::move(block));
    }
    print.PrintConfirmationAmbra(*response, session, nullptr);
    EXPECT_TRUE(print.MissingComponents.isEmpty()) << S(print.MissingComponents.join(u' '));
    const QString dump = Dump("PrintQVD_DRambra");
    EXPECT_TRUE(dump.contains(QStringLiteral("\npages=Report1.Page1,Report1.Page2,Report1.Page3,Report1.Page4,"
                                             "Report1.Page5,Report1.Page6,Report1.Page7,Report1.Page8,Report1.Page9\n")))
        << S(dump);
    EXPECT_EQ(S(DumpValue(dump, QStringLiteral("Report1.Page8"), QStringLiteral("qrMemoDetail"))), "Block 8\\r\\n");
    // The total follows the number of blocks and is 8 here, against 3 for the unchanged fixture.
    EXPECT_EQ(S(DumpValue(dump, QStringLiteral("Report1.Page8"), QStringLiteral("qrlblpfr"))), "8");
}

TEST_F(Printouts, BlocksWithoutLinesLeaveNoEmptyPage)
{
    struct Case {
        int emptyBlock;   // 1-based
        const char* pages;
    };
    // Without a list no certificate counts as listed, so the expected pages are those of the
    // blocks alone.
    session.FSicherungsscheine.reset();   // no certificate page
    for (const Case& c : {Case{2, "Report1.Page1,Report1.Page3"}, Case{1, "Report1.Page2,Report1.Page3"}}) {
        SCOPED_TRACE(c.emptyBlock);
        // Parsed again in each round, since the next step replaces one of its blocks.
        auto response = Answer("confirmation_ambra.xml");
        // The block stays in the list but has no lines; emptyBlock 2 means index 1.
        response->Confirm->Details->SetObject(c.emptyBlock - 1, std::make_unique<TStringList>());
        print.PrintConfirmationAmbra(*response, session, nullptr);
        const QString dump = Dump("PrintQVD_DRambra");
        // The other blocks keep their own pages and don't move up: with block 1 empty the printout
        // starts at Page2. Both rounds write the same dump file, so the second has to replace the
        // first.
        EXPECT_TRUE(dump.contains(QStringLiteral("\npages=%1\n").arg(QLatin1String(c.pages)))) << S(dump);
    }
}

TEST_F(Printouts, PaymentMaskConfirmationOutsideItsBoundsPrintsNothing)
{
    auto noHeader = Answer("confirmation_ambra.xml");
    // The blocks are still there; the lack of a header alone prevents the printout.
    noHeader->Confirm->Header.reset();
    auto nineBlocks = Answer("confirmation_ambra.xml");
    // Six more blocks make nine, one above the eight pages that can hold a block.
    for (int i = 4; i <= 9; ++i) {
        auto block = std::make_unique<TStringList>();
        block->Add(QStringLiteral("Zeile"));
        nineBlocks->Confirm->Details->AddObject(QString::number(i), std::move(block));
    }
    // Neither answer raises an error: the call returns quietly, without a dump and with the
    // project closed. The pointers only borrow the answers, which the two variables above keep
    // alive.
    for (TQVDResponse* response : {noHeader.get(), nineBlocks.get()}) {
        print.PrintConfirmationAmbra(*response, session, nullptr);
        EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("PrintQVD_DRambra.txt"))));
        EXPECT_FALSE(print.RvProject1.IsOpen());
    }
}

}  // namespace
