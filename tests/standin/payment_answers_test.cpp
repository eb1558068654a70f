#include "standin/default_answers.h"

#include <gtest/gtest.h>

using namespace standin;

namespace {

// A booking-mask request as the client sends it (not form-encoded here) with an operator action
// and the reply blocks after it.
RecordedRequest Request(const QByteArray& act, const QByteArray& replies = {}, const QByteArray& enc = "text")
{
    RecordedRequest r;
    r.body = "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
             "<QvdXmlRequest ver=\"1.0\" usr=\"anna\" pwd=\"x\" typ=\"admin\" rip=\"\" sid=\"\" lng=\"de\" enc=\"" +
             enc +
             "\"><admin typ=\"through\" sub=\"\" opt=\"\" bkc=\"\" bmc=\"\" tml=\"\" prd=\"no\" rem=\"\">"
             "<operator typ=\"\" act=\"" +
             act + "\" knd=\"P\" toc=\"SUN\" psn=\"2\" mst=\"\" bst=\"\" /><customer sur=\"M\" />" + replies +
             "</admin></QvdXmlRequest>";
    return r;
}

QByteArray Answer(const RecordedRequest& request)
{
    const std::optional<Reply> reply = DefaultAnswers().Answer(request);
    EXPECT_TRUE(reply.has_value());
    return reply ? reply->body : QByteArray();
}

}  // namespace

TEST(PaymentAnswers, EachActionCodeReachesItsMask)
{
    const struct {
        const char* name;
        RecordedRequest request;
        QList<QByteArray> present;
        QList<QByteArray> absent;
    } cases[] = {
        {"sub-mask 1", Request("TM"), {"id=\"ZUSATZ1\"", "sfSubRadioButton", "sfSubLink", "sfSubSelectSingle",
                                       "sfSubDrawLine", "sfSubButton", "mst=\"S1\"", "<services"}, {"ZUSATZ2"}},
        {"sub-mask 2", Request("TM", "<mask typ=\"submask\" id=\"ZUSATZ1\" >\r\n</mask>"), {"id=\"ZUSATZ2\"", "mst=\"S2\""}, {}},
        {"after sub-mask 2", Request("TM", "<mask typ=\"submask\" id=\"ZUSATZ2\" >\r\n</mask>"), {"<operator "}, {"<mask"}},
        {"direct debit", Request("DI"), {"<inkasso>", "pc2=\"2\"", "act=\"DI\""}, {"<mask"}},
        {"direct debit after an ordinary booking", Request("IK"), {"<inkasso>", "act=\"B\""}, {}},
        {"direct debit sent", Request("DI", "<inkasso><holder nme=\"Otto\" cno=\"K7\" pno=\"\" /></inkasso>"),
         {"nme=\"Otto\"", "vorgemerkt"}, {}},
        {"menu", Request("KU"), {"<MaskAmbraPaymentMenu", "act=\"KU\""}, {}},
        {"overview", Request("KE"), {"<AmbraPaymentDetail", "<details "}, {}},
        {"customer search", Request("KS"), {"<mask>\r\n<AmbraPaymentCustomerList sbv=\"2\"", "<customerdesc"}, {}},
        {"customer page 2", Request("KS", "<mask>\r\n<AmbraPaymentCustomerList sba=\"2\"  sbv=\"2\">"), {"sbz=\"1\"", "K1203"}, {}},
        {"customer chosen", Request("KS", "<mask>\r\n<AmbraPaymentCustomerList sbv=\"2\">"), {"<AmbraPaymentMoney"}, {}},
        {"transactions", Request("KX", "<mask>\r\n</mask>"), {"<AmbraPaymentMoney", "<cccards itc=\"2\" >"}, {"csp=\"Y\""}},
        {"transactions sent", Request("KX", "<mask>\r\n<accounts itc=\"1\" >"), {"<operator "}, {"<mask", "<AmbraPayment"}},
        {"holder chosen", Request("KX", "<mask>\r\n<customer aer=\"owner\" />"), {"<operator "}, {"<AmbraPayment"}},
        {"holder choice", Request("KI"), {"csp=\"Y\"", "act=\"KX\"", "<mask>\r\n"}, {}},
    };
    for (const auto& c : cases) {
        const QByteArray body = Answer(c.request);
        for (const QByteArray& p : c.present)
            EXPECT_TRUE(body.contains(p)) << c.name << ": " << p.constData();
        for (const QByteArray& a : c.absent)
            EXPECT_FALSE(body.contains(a)) << c.name << ": " << a.constData();
        EXPECT_TRUE(body.endsWith("</QvdXmlResponse>\r\n")) << c.name;   // the block stands before the root's end
    }
}

TEST(PaymentAnswers, CompressedWhenAskedAndOtherActionsLeftToTheBookingAnswers)
{
    const QByteArray packed = Answer(Request("KU", {}, "gzip"));
    EXPECT_FALSE(packed.isEmpty());
    EXPECT_FALSE(packed.contains("MaskAmbraPaymentMenu"));   // inside the zlib stream
    const QByteArray plain = Answer(Request("B"));
    EXPECT_FALSE(plain.contains("<mask"));
    EXPECT_FALSE(plain.contains("<inkasso>"));
}
