#include "xmlclient/qvd_request.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/text_codec.h"
#include "tests/xmlclient/support/xmlclient_support.h"

namespace {

// A password with a quote: the root attributes are written as they stand.
THalvexHeader Header()
{
    THalvexHeader h = SampleHeader(QStringLiteral("admin"));
    h.Pwd = QStringLiteral("ge\"heim");
    h.Rip = QStringLiteral("10.0.0.7");
    return h;
}

const QString kRoot = QStringLiteral(
    "<QvdXmlRequest ver=\"1.0\" usr=\"anna\" pwd=\"ge\"heim\" typ=\"admin\" rip=\"10.0.0.7\" "
    "sid=\"00-1A-2B-3C-4D-5E\" lng=\"de\" enc=\"text\">");
const QString kAdmin = QStringLiteral(
    "<admin typ=\"through\" sub=\"\" opt=\"attachment\" bkc=\"20417\" bmc=\"\" tml=\"T1\" prd=\"no\" rem=\"QVDD\">");
const QString kOperator = QStringLiteral(
    "<operator typ=\"\" act=\"B\" knd=\"P\" toc=\"SUN\" psn=\"2\" pgc=\"\" mfz=\"\" agt=\"4711\" prc=\"\" pr2=\"\" "
    "clt=\"\" exp=\"MW\" mst=\"M1\" bst=\"B1\" />");
const QString kServices = QStringLiteral(
    "<services itc=\"1\"><service id=\"1\" mrk=\"\" typ=\"H\" cod=\"PMI10001\" opt=\"DZM\" op2=\"HP\" alc=\"1-2\" "
    "cnt=\"1\" vnd=\"120624\" bsd=\"190624\" agn=\"1-2\" /></services>");
const QString kCustomer = QStringLiteral(
    "<customer sur=\"Müller & Söhne\" pre=\"Anna\" str=\"\" zip=\"\" cty=\"\" add=\"\" tel=\"+49 40 1\" tlf=\"\" "
    "rmk=\"\" csn=\"\"/>");
const QString kTravellers = QStringLiteral(
    "<travellers itc=\"1\"><traveller id=\"1\" typ=\"F\" sur=\"Müller\" pre=\"Anna\" age=\"35\" /></travellers>");
const QString kAttachment = QStringLiteral(
    "<attachment cny=\"\" eml=\"a@b.de\" fax=\"\" mob=\"\" csn=\"\" ast=\"1\" arm=\"\" anm=\"MW\" />");
const QString kComment = QStringLiteral("<comment>Meerblick</comment>");

// A request as the booking frame fills it from a mask.
void FillMask(TQVDRequest& r)
{
    r.Header = Header();
    r.Admin = {QStringLiteral("through"), QString(), QStringLiteral("attachment"), QStringLiteral("20417"), QString(),
               QStringLiteral("T1"), QStringLiteral("no"), QStringLiteral("QVDD")};
    r.SetOperator(kOperator);
    r.SetServices(kServices);
    r.SetCustomer(kCustomer);
    r.SetTravellers(kTravellers);
    r.SetAttachment(kAttachment);
    r.SetComment(kComment);
    r.SetToc(QStringLiteral("SUN"));
    r.SetMst(QStringLiteral("M1"));
    r.SetBst(QStringLiteral("B1"));
}

// The document the service reads after form-decoding the field value.
QString Decoded(const QString& body)
{
    EXPECT_TRUE(body.startsWith(QLatin1String("VembaXmlRequest=")));
    QString document;
    EXPECT_TRUE(FormDecode(body.mid(16), document)) << body.toStdString();
    return document;
}

TEST(BuildAdminXML, DecodedDocumentForFilledMasks)
{
    const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n");
    // The wish follows the attachment, before the payment block and the replies.
    const QString mask = kOperator + kServices + kCustomer + kTravellers + kAttachment + kComment;
    const QString paymentReply = QStringLiteral("<mask typ=\"KX\">\r\n<AmbraPaymentMoney pag=\"\">\r\n</mask>");
    const QString subReply = QStringLiteral("<mask id=\"ZUSATZ\"><subinput id=\"SEAT\" txt=\"12A\" /></mask>");
    const QString holder = QStringLiteral("<holder nme=\"Anna\" cno=\"\" pno=\"\" />");
    const QString account = QStringLiteral("<account ptp=\"L\" ano=\"1234567\" />");
    const QString card = QStringLiteral("<cccard cc1=\"4111\" />");
    const QString detail = QStringLiteral("<detail cur=\"EUR\" />");

    struct Case {
        const char* name;
        bool inkasso;
        bool inkassoFilled;
        bool replies;
        QString expected;
    };
    const Case cases[] = {
        {"mask only", false, false, false, decl + kRoot + kAdmin + mask + "</admin></QvdXmlRequest>"},
        {"payment block in holder, account, card, detail order", true, true, false,
         decl + kRoot + kAdmin + mask + "<inkasso>" + holder + account + card + detail + "</inkasso>" +
             "</admin></QvdXmlRequest>"},
        {"empty payment block", true, false, false,
         decl + kRoot + kAdmin + mask + "<inkasso></inkasso></admin></QvdXmlRequest>"},
        {"payment reply before sub-mask reply", false, false, true,
         decl + kRoot + kAdmin + mask + paymentReply + subReply + "</admin></QvdXmlRequest>"},
        {"everything", true, true, true,
         decl + kRoot + kAdmin + mask + "<inkasso>" + holder + account + card + detail + "</inkasso>" + paymentReply +
             subReply + "</admin></QvdXmlRequest>"},
    };
    for (const Case& c : cases) {
        TQVDRequest r;
        FillMask(r);
        if (c.inkasso) {
            r.Inkasso = std::make_unique<TQVDInkasso>();
            if (c.inkassoFilled) {
                r.Inkasso->SetCCCard(card);
                r.Inkasso->SetDetail(detail);
                r.Inkasso->SetHolder(holder);
                r.Inkasso->SetAccount(account);
            }
        }
        if (c.replies) {
            r.SetMask(subReply);
            r.SetPaymentMask(paymentReply);
        }
        const QString body = BuildAdminXML(r);
        EXPECT_EQ(Decoded(body), c.expected) << c.name;
    }
}

TEST(BuildAdminXML, AMaskWithoutWishKeepsItsBytes)
{
    TQVDRequest none;
    FillMask(none);
    none.SetComment(QString());
    const QString withoutComment = BuildAdminXML(none);
    EXPECT_EQ(Decoded(withoutComment), QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n") + kRoot +
                                           kAdmin + kOperator + kServices + kCustomer + kTravellers + kAttachment +
                                           "</admin></QvdXmlRequest>");

    // The mask writes an empty comment element for an empty wish: the same bytes go out.
    TQVDRequest empty;
    FillMask(empty);
    empty.SetComment(QStringLiteral("<comment></comment>"));
    EXPECT_EQ(BuildAdminXML(empty), withoutComment);

    TQVDRequest wish;
    FillMask(wish);
    wish.SetComment(QStringLiteral("<comment>Meer & Sonne</comment>"));
    EXPECT_TRUE(BuildAdminXML(wish).contains(QLatin1String(
        "anm%3D%22MW%22+%2F%3E%3Ccomment%3EMeer+%26+Sonne%3C%2Fcomment%3E%3C%2Fadmin%3E")))
        << BuildAdminXML(wish).toStdString();
}

TEST(BuildAdminXML, WholeDocumentIsFormEncodedAfterTheFieldName)
{
    TQVDRequest r;
    FillMask(r);
    const QString body = BuildAdminXML(r);
    EXPECT_TRUE(body.startsWith(QLatin1String(
        "VembaXmlRequest=%3C%3Fxml+version%3D%221.0%22+encoding%3D%22ISO-8859-1%22+%3F%3E%0D%0A"
        "%3CQvdXmlRequest+ver%3D%221.0%22+usr%3D%22anna%22+pwd%3D%22ge%22heim%22+typ%3D%22admin%22")))
        << body.toStdString();
    // After the field name nothing is left that a form decoder would split or turn into a blank.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("[<>\"= &?/\\r\\n]")).match(body.mid(16)).hasMatch());
    // Umlauts go out as their Windows-1252 byte, '&' and '+' of values as escapes.
    EXPECT_TRUE(body.contains(QLatin1String("sur%3D%22M%FCller+%26+S%F6hne%22"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QLatin1String("tel%3D%22%2B49+40+1%22")));
    EXPECT_EQ(ToWire(body), body.toLatin1());   // plain ASCII on the wire
}

TEST(TQVDRequest, GetXmlJoinsTheMaskFragmentsWithTheComment)
{
    TQVDRequest r;
    FillMask(r);
    r.SetMask(QStringLiteral("<mask />"));
    r.SetPaymentMask(QStringLiteral("<mask typ=\"KE\" />"));
    r.Inkasso = std::make_unique<TQVDInkasso>();
    r.Inkasso->SetHolder(QStringLiteral("<holder />"));
    QString text;
    r.GetXml(text);
    EXPECT_EQ(text, kOperator + kServices + kCustomer + kTravellers + kAttachment + kComment);
    EXPECT_EQ(r.GetXml(), text);

    const TQVDRequest fresh;
    EXPECT_TRUE(fresh.GetXml().isEmpty());
    EXPECT_FALSE(fresh.Inkasso);
}

}  // namespace
