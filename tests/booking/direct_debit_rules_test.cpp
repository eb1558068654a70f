/*
 * Checks both directions of the direct debit dialog: a parsed answer is read into a view of texts
 * and enabled or visible flags, and dialog input is written back as XML fragments. The first test
 * feeds small answers, built by one helper, to ReadDirectDebit. The second passes a request
 * through CopyForDirectDebit and then WriteDirectDebit, so the fragments it compares depend on
 * both steps.
 */
#include "booking/direct_debit_rules.h"

#include <gtest/gtest.h>

#include "tests/booking/support/booking_support.h"

namespace {

// The three elements vary by test while holder and result text stay fixed; the entity in the
// result text shows that Txt arrives decoded.
TQVDResponse Inkasso(const QString& account, const QString& cccard, const QString& detail)
{
    TQVDResponse r;
    ParseQVDResponse(QStringLiteral("<QvdXmlResponse>\r\n<result txt=\"Bitte pr&uuml;fen\" />\r\n<inkasso>\r\n"
                                    "<holder nme=\"Anna\" cno=\"K1\" pno=\"\" />\r\n") +
                         account + QStringLiteral("\r\n") + cccard + QStringLiteral("\r\n") + detail +
                         QStringLiteral("\r\n</inkasso>\r\n</QvdXmlResponse>\r\n"),
                     &r);
    return r;
}

}  // namespace

TEST(DirectDebitRules, FlagsEnableUnlessExactlyZero)
{
    // ana="0" switches Ano off although it holds 123. Among the payment types, L has flag 0 and is
    // hidden, K has flag 5 and shows, and pc3="x" has no matching pt3, so the third stays hidden.
    const TQVDResponse r = Inkasso(QStringLiteral("<account ano=\"123\" ana=\"0\" aik=\" \" />"),
                                   QStringLiteral("<cccard cc1=\"VI\" pt1=\"L\" pc1=\"0\" pt2=\"K\" pc2=\"5\" pc3=\"x\" />"),
                                   QStringLiteral("<detail cur=\"EUR\" dpt=\"300\" dpa=\"0\" mtx=\"a &amp; b\" vfa=\"0\" />"));
    const TDirectDebitView v = ReadDirectDebit(&r);
    EXPECT_EQ(v.Txt, QStringLiteral("Bitte prüfen"));
    EXPECT_EQ(v.Ano.Text, QStringLiteral("123"));
    EXPECT_FALSE(v.Ano.Enabled);
    for (const TDirectDebitField* f : {&v.Bnm, &v.Bcd, &v.Ptp, &v.Cnb, &v.Aik, &v.Vmt, &v.Vyr, &v.Nme, &v.Cur})
        EXPECT_TRUE(f->Enabled);   // absent flags enable
    EXPECT_EQ(v.Aik.Text, QString());   // a single blank shows empty
    EXPECT_FALSE(v.Dpt.Enabled);
    EXPECT_FALSE(v.VfvVisible);
    EXPECT_EQ(v.PtVisible, (std::array<bool, 4>{false, true, false, false}));   // never a type not offered
    EXPECT_TRUE(v.ZwVisible);
    EXPECT_EQ(v.CC[0], QStringLiteral("VI"));
    // The text is kept twice: decoded for display, and still escaped in MtxRaw.
    EXPECT_EQ(v.Mtx, QStringLiteral("a & b"));
    EXPECT_EQ(v.MtxRaw, QStringLiteral("a &amp; b"));

    const TDirectDebitView dpa = ReadDirectDebit(nullptr);
    EXPECT_FALSE(dpa.Dpt.Enabled);   // the cleared dialog
    EXPECT_TRUE(dpa.Due.Enabled);
    const TQVDResponse one = Inkasso(QStringLiteral("<account />"), QStringLiteral("<cccard />"), QStringLiteral("<detail dpa=\"1\" />"));
    EXPECT_TRUE(ReadDirectDebit(&one).Dpt.Enabled);
}

TEST(DirectDebitRules, WritesThePaymentBlockAndTheDirectDebitAction)
{
    // The caller has all these parts filled in so that the copy's losses show: both masks and the
    // payment block are dropped, the attachment stays.
    TQVDRequest caller;
    caller.SetOperator(QStringLiteral("<operator act=\"B\" mst=\"M\" />"));
    caller.SetMask(QStringLiteral("<mask />"));
    caller.SetPaymentMask(QStringLiteral("<mask />"));
    caller.SetAttachment(QStringLiteral("<attachment />"));
    caller.Inkasso = std::make_unique<TQVDInkasso>();
    const auto copy = CopyForDirectDebit(caller);
    EXPECT_TRUE(copy->Mask.isEmpty());
    EXPECT_TRUE(copy->PaymentMask.isEmpty());
    EXPECT_FALSE(copy->Inkasso);
    EXPECT_EQ(copy->Attachment, caller.Attachment);

    TDirectDebitInput in;
    in.Nme = "Anna";
    in.Cno = "K1";
    in.Ano = "123";
    in.CC = {"VI", "MC", "", "", "", ""};
    // Choice counts from one, so 3 puts the X into pv3 and leaves the other pv attributes empty.
    in.Choice = 3;
    in.Cur = "EUR";
    // The text goes in already escaped and must come out unchanged; a second escaping would give
    // &amp;amp;.
    in.Mtx = "a &amp; b";
    WriteDirectDebit(*copy, in);
    ASSERT_TRUE(copy->Inkasso);
    EXPECT_EQ(copy->Inkasso->Holder, QStringLiteral("<holder nme=\"Anna\" cno=\"K1\" pno=\"\" />"));
    EXPECT_EQ(copy->Inkasso->Account,
              QStringLiteral("<account ptp=\"\" bnm=\"\" bcd=\"\" aik=\"\" ano=\"123\" cnb=\"\" vmt=\"\" vyr=\"\" />"));
    EXPECT_EQ(copy->Inkasso->CCCard, QStringLiteral("<cccard cc1=\"VI\" cc2=\"MC\" cc3=\"\" cc4=\"\" cc5=\"\" cc6=\"\" "
                                                    "pv1=\"\" pv2=\"\" pv3=\"X\" pv4=\"\" pv5=\"\" pv6=\"\" />"));
    EXPECT_EQ(copy->Inkasso->Detail, QStringLiteral("<detail vfv=\"\" cur=\"EUR\" dpt=\"\" mtx=\"a &amp; b\" />"));
    EXPECT_EQ(copy->Operator, QStringLiteral("<operator act=\"DI\" mst=\"M\" />"));

    // The action becomes DI just for an exact B, as above where mst survives; BA and a lower-case
    // b are left alone.
    const struct {
        const char *before, *after;
    } acts[] = {{"<operator act=\"BA\" />", "<operator act=\"BA\" />"}, {"<operator act=\"b\" />", "<operator act=\"b\" />"}};
    for (const auto& a : acts) {
        TQVDRequest r;
        r.SetOperator(QLatin1String(a.before));
        WriteDirectDebit(r, {});
        EXPECT_EQ(r.Operator, QLatin1String(a.after));
    }
}
