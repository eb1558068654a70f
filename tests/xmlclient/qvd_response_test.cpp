#include "xmlclient/qvd_response.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "standin/standin_server.h"
#include "xmlclient/backoffice_requests.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/transport.h"
#include "tests/xmlclient/support/xmlclient_support.h"

namespace {

QString Fixture(const char* name)
{
    return FromWire(FixtureBytes(QStringLiteral("booking/") + QString::fromLatin1(name)));
}

QString V(const TVembaList* list, const char* name)
{
    return TQVDResponse::ValueOf(list, QString::fromLatin1(name));
}

QStringList Lines(const TStringList* list)
{
    return list ? list->ToStringList() : QStringList{QStringLiteral("<no list>")};
}

const TVembaList* SubList(const TVembaList* list, int index)
{
    if (!list || !list->SubItems || index >= list->SubItems->Count())
        return nullptr;
    return list->SubItems->ItemAs<TVembaList>(index);
}

TEST(ParseQVDResponse, NoResponseObjectRaises)
{
    try {
        ParseQVDResponse(QStringLiteral("<admin bkc=\"1\" >"), nullptr);
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kein QVD-Response-Objekt übergeben!"));
    }
}

TEST(ParseQVDResponse, PlainMask)
{
    const QString answer = Fixture("mask_plain.xml");
    TQVDResponse r;
    ParseQVDResponse(answer, &r);

    EXPECT_EQ(r.Raw, answer);
    EXPECT_EQ(V(r.Login.get(), "agn"), QStringLiteral("Reisebüro Sonnenschein &amp; Co"));   // not decoded here
    ASSERT_TRUE(r.Admin);
    EXPECT_EQ(r.Admin->Name, QStringLiteral("<admin"));
    EXPECT_EQ(V(r.Admin.get(), "bkc"), QStringLiteral("20417"));
    EXPECT_EQ(V(r.Admin.get(), "sts"), QStringLiteral("A"));
    EXPECT_EQ(V(r.Admin.get(), "rem"), QStringLiteral("QVDD"));
    EXPECT_EQ(V(r.Result.get(), "txt"), QStringLiteral("Anmeldung erfolgreich &quot;20417&quot;"));
    EXPECT_EQ(V(r.Result.get(), "ttp"), QStringLiteral("1298,00"));
    EXPECT_EQ(V(r.Operator.get(), "act"), QStringLiteral("B"));
    EXPECT_EQ(V(r.Operator.get(), "mst"), QStringLiteral("M1"));
    EXPECT_EQ(V(r.Operator.get(), "bst"), QStringLiteral("B1"));
    EXPECT_EQ(V(r.Operator.get(), "toc"), QStringLiteral("SUN"));

    // The start and the end line both name the services: every service is listed twice.
    ASSERT_TRUE(r.Services);
    EXPECT_EQ(V(r.Services.get(), "itc"), QStringLiteral("2"));
    ASSERT_EQ(r.Services->SubItems->Count(), 4);
    EXPECT_EQ(V(SubList(r.Services.get(), 0), "cod"), QStringLiteral("PMI10001"));
    EXPECT_EQ(V(SubList(r.Services.get(), 1), "mrk"), QStringLiteral("X"));
    EXPECT_EQ(V(SubList(r.Services.get(), 1), "sst"), QStringLiteral("OK"));
    EXPECT_EQ(V(SubList(r.Services.get(), 2), "cod"), QStringLiteral("PMI10001"));
    EXPECT_EQ(SubList(r.Services.get(), 0)->Name, QStringLiteral("<service "));

    EXPECT_EQ(V(r.Customer.get(), "sur"), QStringLiteral("Müller"));
    EXPECT_EQ(V(r.Customer.get(), "str"), QStringLiteral("Hafenstraße 12"));
    EXPECT_EQ(V(r.Customer.get(), "rmk"), QStringLiteral("Stammkundin, Zimmer oben"));
    ASSERT_TRUE(r.Travellers);
    ASSERT_EQ(r.Travellers->SubItems->Count(), 4);
    EXPECT_EQ(V(SubList(r.Travellers.get(), 1), "pre"), QStringLiteral("Jan"));
    EXPECT_EQ(V(SubList(r.Travellers.get(), 1), "tvp"), QStringLiteral("649,00"));

    EXPECT_EQ(Lines(r.Comment.get()), QStringList{QStringLiteral("Meerblick, wenn möglich")});

    ASSERT_TRUE(r.Attachment);
    EXPECT_EQ(V(r.Attachment.get(), "mob"), QStringLiteral("0170 1234567"));
    EXPECT_EQ(V(r.Attachment.get(), "arm"), QStringLiteral("R&uuml;ckruf erbeten"));
    ASSERT_EQ(r.Attachment->SubItems->Count(), 1);
    EXPECT_EQ(Lines(r.Attachment->SubItems->ItemAs<TStringList>(0)),
              (QStringList{QString(), QStringLiteral("Kundin wünscht Rückruf"), QString()}));

    // The info block inside the attachment gives attributes, not info lines.
    EXPECT_EQ(Lines(r.InfoLines.get()),
              (QStringList{QStringLiteral("Bitte Reisepass mitführen."), QStringLiteral("Transfer inklusive.")}));
    EXPECT_EQ(V(r.Info.get(), "itc"), QStringLiteral("1"));
    EXPECT_EQ(V(r.Info.get(), "typ"), QStringLiteral("operator"));

    EXPECT_FALSE(r.Inkasso);
    EXPECT_FALSE(r.Confirm);
    EXPECT_FALSE(r.AmbraMask);
}

TEST(ParseQVDResponse, SubMaskAnswerLeavesTheMaskListsAbsent)
{
    TQVDResponse r;
    ParseQVDResponse(Fixture("mask_submask.xml"), &r);
    EXPECT_EQ(V(r.Operator.get(), "act"), QStringLiteral("BA"));
    EXPECT_EQ(V(r.Operator.get(), "mst"), QStringLiteral("S2"));
    EXPECT_EQ(V(r.Result.get(), "txt"), QStringLiteral("Bitte Sitzplatzwunsch angeben"));
    EXPECT_TRUE(r.Raw.contains(QLatin1String("<subinput id=\"SEAT\"")));
    EXPECT_FALSE(r.Services);
    EXPECT_FALSE(r.Customer);
    EXPECT_FALSE(r.Travellers);
    EXPECT_FALSE(r.Comment);
    EXPECT_FALSE(r.Attachment);
    EXPECT_FALSE(r.InfoLines);
    EXPECT_FALSE(r.Info);
    EXPECT_FALSE(r.Login);
}

TEST(ParseQVDResponse, PaymentTransactionsMask)
{
    TQVDResponse r;
    ParseQVDResponse(Fixture("mask_payment_money.xml"), &r);
    ASSERT_TRUE(r.AmbraMask);
    const TQVDRespAmbraMask& m = *r.AmbraMask;
    EXPECT_EQ(V(m.PaymentMoney.get(), "pag"), QStringLiteral("J"));
    EXPECT_EQ(V(m.PaymentMoney.get(), "prc"), QStringLiteral("V1"));
    EXPECT_EQ(V(m.Result.get(), "txt"), QStringLiteral("Zahlungsdaten prüfen"));
    EXPECT_EQ(V(m.Customer.get(), "sno"), QStringLiteral("12"));
    // The customer and result lines also feed the answer's own lists.
    EXPECT_EQ(V(r.Customer.get(), "sno"), QStringLiteral("12"));
    EXPECT_EQ(V(r.Result.get(), "txt"), QStringLiteral("Zahlungsdaten prüfen"));

    ASSERT_TRUE(m.Accounts);
    ASSERT_EQ(m.Accounts->Count(), 2);
    const TQVDRespAmbraMaskAccount* a1 = m.AccountAt(0);
    const TQVDRespAmbraMaskAccount* a2 = m.AccountAt(1);
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(m.Accounts->Strings(0), QString());
    EXPECT_EQ(V(a1->Account.get(), "ano"), QStringLiteral("1234567"));
    EXPECT_EQ(V(a1->Account.get(), "bnm"), QStringLiteral("Haspa"));
    EXPECT_EQ(V(a1->Holder.get(), "aer"), QStringLiteral("1"));
    EXPECT_EQ(V(a2->Account.get(), "ano"), QStringLiteral("7654321"));
    EXPECT_EQ(V(a2->Holder.get(), "pre"), QStringLiteral("Jan"));
    EXPECT_EQ(a1->Account->Count(), 5);   // each entry has lists of its own
    EXPECT_EQ(a2->Holder->Count(), 4);
    EXPECT_EQ(m.AccountAt(2), nullptr);

    ASSERT_TRUE(m.CCCards);
    ASSERT_EQ(m.CCCards->Count(), 1);
    EXPECT_EQ(V(m.CCCardAt(0)->CCCard.get(), "cnb"), QStringLiteral("4111111111111111"));
    EXPECT_EQ(V(m.CCCardAt(0)->Holder.get(), "hno"), QStringLiteral("1"));

    EXPECT_FALSE(m.CustomerList);
    EXPECT_FALSE(m.PaymentDetail);
    EXPECT_FALSE(m.Reserved);
    EXPECT_FALSE(r.Inkasso);   // holder and account lines outside a payment block
}

TEST(ParseQVDResponse, CustomerSearchAndPaymentOverviewMasks)
{
    TQVDResponse list;
    ParseQVDResponse(Fixture("mask_payment_customerlist.xml"), &list);
    ASSERT_TRUE(list.AmbraMask);
    const TQVDRespAmbraMask& c = *list.AmbraMask;
    EXPECT_EQ(V(c.CustomerList.get(), "sbv"), QStringLiteral("2"));
    EXPECT_EQ(V(c.Customer.get(), "pre"), QStringLiteral("Anna"));
    ASSERT_TRUE(c.CustomerDesc);
    ASSERT_EQ(c.CustomerDesc->SubItems->Count(), 2);
    EXPECT_EQ(V(SubList(c.CustomerDesc.get(), 1), "csn"), QStringLiteral("K1077"));
    EXPECT_EQ(V(SubList(c.CustomerDesc.get(), 0), "cst"), QStringLiteral("Müller, Anna, Hamburg"));
    EXPECT_FALSE(c.PaymentMoney);

    TQVDResponse detail;
    ParseQVDResponse(Fixture("mask_payment_detail.xml"), &detail);
    ASSERT_TRUE(detail.AmbraMask);
    const TQVDRespAmbraMask& d = *detail.AmbraMask;
    EXPECT_EQ(V(d.PaymentDetail.get(), "prc"), QStringLiteral("V1"));
    EXPECT_EQ(V(d.Details.get(), "opn"), QStringLiteral("998,00"));
    EXPECT_EQ(V(d.Result.get(), "txt"), QStringLiteral("Zahlungsübersicht"));
    ASSERT_TRUE(d.Payments);
    EXPECT_EQ(d.Payments->SubName, QStringLiteral("history"));
    ASSERT_EQ(d.Payments->SubItems->Count(), 2);
    EXPECT_EQ(V(SubList(d.Payments.get(), 1), "ptt"), QStringLiteral("Restzahlung"));
    EXPECT_FALSE(d.Accounts);
    EXPECT_FALSE(d.CustomerDesc);
}

TEST(ParseQVDResponse, DirectDebitBlock)
{
    TQVDResponse r;
    ParseQVDResponse(Fixture("mask_inkasso.xml"), &r);
    ASSERT_TRUE(r.Inkasso);
    EXPECT_EQ(V(r.Inkasso->Holder.get(), "nme"), QStringLiteral("Anna Müller"));
    EXPECT_EQ(V(r.Inkasso->Account.get(), "ano"), QStringLiteral("1234567"));
    EXPECT_EQ(V(r.Inkasso->Account.get(), "bnm"), QStringLiteral("Haspa"));
    EXPECT_EQ(r.Inkasso->CCCard->Count(), 2);
    EXPECT_EQ(V(r.Inkasso->Detail.get(), "mtx"), QStringLiteral("Anzahlung per Lastschrift"));
    EXPECT_FALSE(r.AmbraMask);
}

TEST(ParseQVDResponse, ConfirmationBlock)
{
    TQVDResponse r;
    ParseQVDResponse(Fixture("mask_confirmation.xml"), &r);
    ASSERT_TRUE(r.Confirm);
    const TQVDRespConfirm& c = *r.Confirm;
    EXPECT_EQ(V(c.Header.get(), "ctp"), QStringLiteral("Buchungsbestätigung"));
    EXPECT_EQ(V(c.Header.get(), "sst"), QStringLiteral("20240612"));
    EXPECT_EQ(Lines(c.Agency.get()),
              (QStringList{QStringLiteral("Reisebüro Sonnenschein"), QStringLiteral("Jungfernstieg 1, 20354 Hamburg")}));
    EXPECT_EQ(Lines(c.Info.get()), QStringList{QStringLiteral("Bitte prüfen Sie alle Angaben.")});
    EXPECT_EQ(Lines(c.Remark.get()), QStringList{QStringLiteral("Meerblick &amp; Balkon")});
    // The second details block has no lines and gives no entry.
    ASSERT_TRUE(c.Details);
    ASSERT_EQ(c.Details->Count(), 1);
    EXPECT_EQ(c.Details->Strings(0), QStringLiteral("1 & 2"));   // pnr is entity-decoded
    const QStringList detailLines{QStringLiteral("12.06.24 HAM PMI  SUN 4711 DZM HP"),
                                  QStringLiteral("19.06.24 PMI HAM  SUN 4712")};
    EXPECT_EQ(Lines(c.Details->ObjectAs<TStringList>(0)), detailLines);
    EXPECT_EQ(Lines(c.DetailLines.get()), detailLines);
    EXPECT_EQ(V(c.Extra.get(), "ttp"), QStringLiteral("1298,00"));
    EXPECT_EQ(V(r.Operator.get(), "act"), QStringLiteral("DR"));
}

TEST(ParseQVDResponse, ExistingBookingWithAttachmentInfoLines)
{
    TQVDResponse r;
    ParseQVDResponse(Fixture("attachment_display.xml"), &r);
    EXPECT_EQ(V(r.Admin.get(), "rem"), QStringLiteral("REF-88"));
    EXPECT_EQ(V(r.Customer.get(), "cty"), QStringLiteral("Köln"));
    EXPECT_EQ(V(r.Attachment.get(), "fax"), QStringLiteral("0221 998877"));
    EXPECT_EQ(V(r.Attachment.get(), "ast"), QStringLiteral("2"));
    ASSERT_EQ(r.Attachment->SubItems->Count(), 1);
    EXPECT_EQ(Lines(r.Attachment->SubItems->ItemAs<TStringList>(0)),
              (QStringList{QString(), QStringLiteral("Zahlung erhalten"), QStringLiteral("Unterlagen versandt"), QString()}));
    EXPECT_EQ(Lines(r.InfoLines.get()), QStringList{QStringLiteral("Hinweis des Veranstalters")});
}

// The rules whose order decides which lists exist and what they hold.
TEST(ParseQVDResponse, OrderingRules)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<QvdXmlResponse>\r\n");
    const QString end = QStringLiteral("</QvdXmlResponse>\r\n");
    struct Case {
        const char* name;
        QString answer;
        std::function<void(const TQVDResponse&)> check;
    };
    const Case cases[] = {
        {"a one-line attachment is empty and ends there: the info block after it is read",
         head + "<attachment eml=\"x\" ></attachment>\r\n<info typ=\"a\">\r\n<line>shown</line>\r\n</info>\r\n" + end,
         [](const TQVDResponse& r) {
             EXPECT_EQ(Lines(r.InfoLines.get()), QStringList{QStringLiteral("shown")});
             EXPECT_EQ(V(r.Info.get(), "typ"), QStringLiteral("a"));
             EXPECT_EQ(V(r.Attachment.get(), "eml"), QStringLiteral("x"));
             EXPECT_EQ(r.Attachment->SubItems->Count(), 0);
         }},
        {"a one-line details block is empty and leaves the next block its own lines",
         head + "<confirmation>\r\n<confirmdetails pnr=\"1\"></confirmdetails>\r\n<confirmdetails pnr=\"2\">\r\n"
                "<line>HAM PMI</line>\r\n</confirmdetails>\r\n<confirmextra ttp=\"9\" />\r\n</confirmation>\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.Confirm && r.Confirm->Details);
             ASSERT_EQ(r.Confirm->Details->Count(), 1);
             EXPECT_EQ(r.Confirm->Details->Strings(0), QStringLiteral("2"));
             EXPECT_EQ(Lines(r.Confirm->Details->ObjectAs<TStringList>(0)), QStringList{QStringLiteral("HAM PMI")});
             EXPECT_EQ(Lines(r.Confirm->DetailLines.get()), QStringList{QStringLiteral("HAM PMI")});
             EXPECT_EQ(V(r.Confirm->Extra.get(), "ttp"), QStringLiteral("9"));
         }},
        {"a closed attachment block turns the switch off again",
         head + "<attachment eml=\"x\" >\r\n</attachment>\r\n<info typ=\"a\">\r\n<line>shown</line>\r\n</info>\r\n" + end,
         [](const TQVDResponse& r) {
             EXPECT_EQ(Lines(r.InfoLines.get()), QStringList{QStringLiteral("shown")});
             EXPECT_EQ(r.Attachment->SubItems->Count(), 0);   // a block without lines adds none
         }},
        {"info before the attachment still gives lines",
         head + "<info>\r\n<line>first</line>\r\n</info>\r\n<attachment eml=\"x\" >\r\n<info>\r\n<line>inner</line>\r\n"
                "</info>\r\n</attachment>\r\n" + end,
         [](const TQVDResponse& r) {
             EXPECT_EQ(Lines(r.InfoLines.get()), QStringList{QStringLiteral("first")});
             EXPECT_EQ(Lines(r.Attachment->SubItems->ItemAs<TStringList>(0)),
                       (QStringList{QString(), QStringLiteral("inner"), QString()}));
         }},
        {"a comment split over two lines is empty",
         head + "<comment>erste Zeile\r\nzweite Zeile</comment>\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.Comment);
             EXPECT_EQ(r.Comment->Count(), 0);
         }},
        {"the last line naming a comment decides",
         head + "<comment>Meerblick</comment>\r\n<result txt=\"comment follows\" />\r\n" + end,
         [](const TQVDResponse& r) {
             EXPECT_EQ(r.Comment->Count(), 0);
             EXPECT_EQ(V(r.Result.get(), "txt"), QStringLiteral("comment follows"));
         }},
        {"a block that runs into the last line never reads it",
         QStringLiteral("<info typ=\"x\">\r\n<line>one</line>\r\n<line>two</line>"),
         [](const TQVDResponse& r) { EXPECT_EQ(Lines(r.InfoLines.get()), QStringList{QStringLiteral("one")}); }},
        {"services named on the start line only are listed once",
         head + "<services itc=\"1\"><service id=\"1\" cod=\"A\" /></services>\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.Services);
             EXPECT_EQ(r.Services->SubItems->Count(), 1);
             EXPECT_EQ(V(r.Services.get(), "itc"), QStringLiteral("1"));
         }},
        {"an empty accounts block gives no entry and the cards after it are read",
         head + "<AmbraPaymentMoney prc=\"V\">\r\n<accounts itc=\"0\">\r\n</accounts>\r\n<cccards itc=\"1\">\r\n"
                "<cccard cnb=\"1\" >\r\n<holder aer=\"0\" />\r\n</cccard>\r\n</cccards>\r\n</AmbraPaymentMoney>\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.AmbraMask);
             ASSERT_TRUE(r.AmbraMask->Accounts);
             EXPECT_EQ(r.AmbraMask->Accounts->Count(), 0);
             ASSERT_TRUE(r.AmbraMask->CCCards);
             ASSERT_EQ(r.AmbraMask->CCCards->Count(), 1);
             EXPECT_EQ(V(r.AmbraMask->CCCardAt(0)->Holder.get(), "aer"), QStringLiteral("0"));
         }},
        {"an account element that never closes gives no entry",
         head + "<AmbraPaymentMoney prc=\"V\">\r\n<accounts>\r\n<account ano=\"1\" >\r\n<account ano=\"2\" >\r\n"
                "</account>\r\n</accounts>\r\n</AmbraPaymentMoney>\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_EQ(r.AmbraMask->Accounts->Count(), 1);
             EXPECT_EQ(V(r.AmbraMask->AccountAt(0)->Account.get(), "ano"), QStringLiteral("2"));
             EXPECT_FALSE(r.AmbraMask->AccountAt(0)->Holder);
         }},
        {"holder lines count only inside a payment block",
         head + "<holder nme=\"outside\" />\r\n<inkasso>\r\n<holder nme=\"inside\" />\r\n</inkasso>\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.Inkasso);
             EXPECT_EQ(r.Inkasso->Holder->Count(), 1);
             EXPECT_EQ(V(r.Inkasso->Holder.get(), "nme"), QStringLiteral("inside"));
             EXPECT_FALSE(r.Inkasso->Account);
         }},
        {"end markers: admin needs a blank before '>', customer one before \"/>\"",
         head + "<admin bkc=\"1\">\r\n<customer sur=\"A\"/>\r\n<login agn=\"B\" />\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.Admin);
             EXPECT_EQ(r.Admin->Count(), 0);
             ASSERT_TRUE(r.Customer);
             EXPECT_EQ(r.Customer->Count(), 0);
             EXPECT_EQ(V(r.Login.get(), "agn"), QStringLiteral("B"));
         }},
        {"a line merely naming a list creates it empty",
         head + "<note txt=\"operator result customer\" />\r\n" + end,
         [](const TQVDResponse& r) {
             ASSERT_TRUE(r.Operator && r.Result && r.Customer);
             EXPECT_EQ(r.Operator->Count() + r.Result->Count() + r.Customer->Count(), 0);
             EXPECT_FALSE(r.Services);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQVDResponse r;
        ParseQVDResponse(c.answer, &r);
        c.check(r);
    }
}

TEST(ParseQVDResponse, ExistingListsAreAddedTo)
{
    const QString answer = QStringLiteral("<x>\r\n<operator mst=\"1\" />\r\n</x>");
    TQVDResponse r;
    ParseQVDResponse(answer, &r);
    ParseQVDResponse(QStringLiteral("<x>\r\n<operator mst=\"2\" />\r\n</x>"), &r);
    EXPECT_EQ(r.Operator->Count(), 2);
    EXPECT_EQ(V(r.Operator.get(), "mst"), QStringLiteral("1"));
    EXPECT_TRUE(r.Raw.contains(QLatin1String("mst=\"2\"")));
}

// The stand-in's booking answers, sent through the transport and read by the parsers; compressed
// answers are asked for, so the form-encoded admin request must be recognised as asking too.
class StandInBookingAnswers : public StandinService {
protected:
    void SetUp() override
    {
        StandinService::SetUp();
        server.SetDefaultAnswers(true);
    }

    static THalvexHeader Header(const char* typ)
    {
        THalvexHeader h = SampleHeader(QString::fromLatin1(typ));
        h.Enc = QStringLiteral("gzip");
        return h;
    }

    static QString Send(const QString& body)
    {
        QString answer;
        GetHalvexXML(ToWire(body), 0, answer);
        return answer;
    }
};

TEST_F(StandInBookingAnswers, FillThenSendTheMask)
{
    THalvexFillQVDParams fill;
    fill.Header = Header("info");
    fill.Typ = QStringLiteral("fillqvd");
    fill.Hsc = QStringLiteral("H10001-2-20240612");
    fill.Rem = QStringLiteral("QMRW");
    fill.Epc = QStringLiteral("3");
    fill.Ka1 = QStringLiteral("7");
    TQVDResponse filled;
    ParseQVDResponse(Send(BuildFillQVDXML(fill)), &filled);
    EXPECT_EQ(V(filled.Admin.get(), "rem"), QStringLiteral("QMRW"));
    EXPECT_EQ(V(filled.Operator.get(), "psn"), QStringLiteral("4")) << "three adults and the child";
    ASSERT_TRUE(filled.Services && filled.Travellers);
    EXPECT_EQ(V(filled.Services.get(), "itc"), QStringLiteral("2"));
    EXPECT_EQ(V(SubList(filled.Services.get(), 0), "cod"), QStringLiteral("PMI10001"));
    EXPECT_EQ(V(filled.Travellers.get(), "itc"), QStringLiteral("4"));
    EXPECT_EQ(V(SubList(filled.Travellers.get(), 3), "typ"), QStringLiteral("K"));
    EXPECT_EQ(V(SubList(filled.Travellers.get(), 3), "age"), QStringLiteral("7"));

    for (const char* act : {"B", "DR"}) {
        SCOPED_TRACE(act);
        TQVDRequest request;
        request.Header = Header("admin");
        request.Admin = {QStringLiteral("through"), QString(), QStringLiteral("attachment"), QString(), QString(),
                         QStringLiteral("T1"), QStringLiteral("no"), QStringLiteral("QVDD")};
        request.SetOperator(QStringLiteral("<operator typ=\"\" act=\"%1\" knd=\"P\" toc=\"SUN\" psn=\"1\" pgc=\"\" "
                                           "mfz=\"\" agt=\"4711\" prc=\"\" pr2=\"\" clt=\"\" exp=\"\" mst=\"\" bst=\"\" />")
                                .arg(QLatin1String(act)));
        request.SetServices(QStringLiteral("<services itc=\"1\"><service id=\"1\" mrk=\"\" typ=\"H\" cod=\"10001\" "
                                           "opt=\"DZ\" op2=\"HP\" alc=\"1\" cnt=\"1\" vnd=\"120624\" bsd=\"190624\" "
                                           "agn=\"1\" /></services>"));
        request.SetCustomer(QStringLiteral("<customer sur=\"Müller & Söhne\" pre=\"Jörg\" str=\"\" zip=\"\" cty=\"\" "
                                           "add=\"\" tel=\"+49 40\" tlf=\"\" rmk=\"\" csn=\"\"/>"));
        request.SetTravellers(QStringLiteral("<travellers itc=\"1\"><traveller id=\"1\" typ=\"H\" sur=\"Müller\" "
                                             "pre=\"Jörg\" age=\"\" /></travellers>"));
        request.SetAttachment(QStringLiteral("<attachment cny=\"\" eml=\"j@example.org\" fax=\"\" mob=\"\" csn=\"\" "
                                             "ast=\"1\" arm=\"\" anm=\"MW\" />"));
        TQVDResponse sent;
        ParseQVDResponse(Send(BuildAdminXML(request)), &sent);
        EXPECT_EQ(V(sent.Admin.get(), "rtc"), QStringLiteral("1"));
        EXPECT_FALSE(V(sent.Admin.get(), "bkc").isEmpty());
        EXPECT_EQ(V(sent.Operator.get(), "act"), QLatin1String(act));
        EXPECT_FALSE(V(sent.Operator.get(), "mst").isEmpty());
        EXPECT_EQ(V(sent.Operator.get(), "bst"), QStringLiteral("B1"));
        // Values travel form-encoded and come back as the service stores them.
        EXPECT_EQ(V(sent.Customer.get(), "sur"), QStringLiteral("Müller &amp; Söhne"));
        EXPECT_EQ(V(sent.Customer.get(), "tel"), QStringLiteral("+49 40"));
        EXPECT_EQ(V(SubList(sent.Services.get(), 0), "sst"), QStringLiteral("OK"));
        EXPECT_EQ(V(SubList(sent.Travellers.get(), 0), "pre"), QStringLiteral("Jörg"));
        EXPECT_EQ(V(sent.Attachment.get(), "eml"), QStringLiteral("j@example.org"));
        EXPECT_EQ(Lines(sent.InfoLines.get()), QStringList{QStringLiteral("Alle Angaben ohne Gewähr.")});
        EXPECT_EQ(bool(sent.Confirm), QLatin1String(act) == QLatin1String("DR"));
        if (sent.Confirm) {
            // One line per traveller in the printout's columns: number (2), salutation (1), name (20),
            // age (2), service (40), price field (15: seven blanks and the amount in cents).
            const QString line = QStringLiteral(" 1H") + QStringLiteral("Müller/Jörg").leftJustified(20) +
                                 QStringLiteral("  ") + QStringLiteral("H 10001 DZ HP 120624-190624").leftJustified(40) +
                                 QString(7, QLatin1Char(' ')) + QStringLiteral("00059900");
            EXPECT_EQ(Lines(sent.Confirm->DetailLines.get()), QStringList{line});
            EXPECT_EQ(V(sent.Confirm->Header.get(), "sst"), QStringLiteral("120624"));
        }
    }
}

TEST_F(StandInBookingAnswers, ExistingBookingChangeCancelAndList)
{
    THalvexFillQVDParams display;
    display.Header = Header("admin");
    display.Typ = QStringLiteral("display");
    display.Bkc = QStringLiteral("20417");
    display.Rem = QStringLiteral("QVDD");
    TQVDResponse booking;
    ParseQVDResponse(Send(BuildAttachmentXML(display)), &booking);
    EXPECT_EQ(V(booking.Admin.get(), "bkc"), QStringLiteral("20417"));
    EXPECT_EQ(V(booking.Customer.get(), "sur"), QStringLiteral("Müller"));
    ASSERT_TRUE(booking.Attachment);
    ASSERT_EQ(booking.Attachment->SubItems->Count(), 1);
    EXPECT_TRUE(Lines(booking.Attachment->SubItems->ItemAs<TStringList>(0)).contains(QStringLiteral("Rückruf erbeten")));

    display.Bkc = QStringLiteral("99999");
    EXPECT_THROW(Send(BuildAttachmentXML(display)), EHalvexXml);

    TQVDAdminChangeRequest change;
    change.Header = Header("admin");
    change.SetAdmin(QStringLiteral("<admin typ=\"change\" sub=\"\" opt=\"\" bkc=\"20417\" >"));
    change.SetComment(QStringLiteral("<comment>Meerblick</comment>"));
    change.SetAttachment(QStringLiteral("<attachment cny=\"de\" eml=\"\" fax=\"\" mob=\"\" ast=\"1\" arm=\"\" anm=\"\" >"
                                        "</attachment>"));
    TQVDResponse changed;
    ParseQVDResponse(Send(BuildAdminChangeXML(change)), &changed);
    EXPECT_EQ(V(changed.Admin.get(), "rtc"), QStringLiteral("1"));
    EXPECT_EQ(V(changed.Admin.get(), "bkc"), QStringLiteral("20417"));

    THalvexBookingParams cancel;
    cancel.Header = Header("booking");
    cancel.Booking = QStringLiteral("<booking typ=\"cancel\" bkc=\"20417\" tml=\"T1\" prd=\"no\" rem=\"QVDD\" toc=\"\" >");
    TKVXBookingResponse cancelled;
    ParseBookingResponse(Send(BuildBookingXML(cancel)), &cancelled);
    EXPECT_EQ(cancelled.Booking->GetValue(QStringLiteral("rtc")), QStringLiteral("25"));
    EXPECT_EQ(cancelled.InfoLines->Count(), 1);

    TQVDBackofficeRequest bo;
    bo.Header = Header("backoffice");
    bo.SetBackoffice(QStringLiteral("<backoffice typ=\"list\" bkc=\"\" subtyp=\"\" che=\"0\">"));
    TQVDBackofficeResponseList all;
    ParseBackofficeResponse(Send(BuildBackofficeXML(bo, 0)), &all);
    // The agency's bookings: those of the mask catalogue first, then the older ones.
    EXPECT_EQ(TQVDResponse::ValueOf(all.Attrs.get(), QStringLiteral("rcc")), QStringLiteral("60"));
    ASSERT_EQ(all.Count(), 60);
    EXPECT_EQ(V(all.GetItem(1)->Transaction.get(), "bkc"), QStringLiteral("20388"));
    EXPECT_EQ(all.GetItem(0)->Travellers->Count(), 8);

    bo.SetBackoffice(QStringLiteral("<backoffice typ=\"detail\" bkc=\"20388\" subtyp=\"\" che=\"0\">"));
    TQVDBackofficeResponseList one;
    ParseBackofficeResponse(Send(BuildBackofficeXML(bo, 0)), &one);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(V(one.GetItem(0)->Customer.get(), "cty"), QStringLiteral("Köln"));
}

}  // namespace
