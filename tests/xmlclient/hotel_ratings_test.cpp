#include <gtest/gtest.h>

#include <QFile>

#include "xmlclient/hotel_ratings.h"
#include "xmlclient/vemba_list.h"

namespace {

class HotelRatings : public ::testing::Test {
protected:
    void SetUp() override { ResetHotelbewertungen(); }
    void TearDown() override { ResetHotelbewertungen(); }

    static void Add(int gid, int ovr, int cnt)
    {
        THotelbewertungsRec rec;
        rec.Gid = gid;
        rec.Ovr = ovr;
        rec.Cnt = cnt;
        Hotelbewertungen().push_back(rec);
    }
};

TEST_F(HotelRatings, ParseEvaluationsReadsEachLineOfABlock)
{
    QFile file(QStringLiteral(HALVEX_FIXTURES "/search/hotel_page.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ParseEvaluations(QString::fromLatin1(file.readAll()), 26, kBewertungNurHotel);

    // The vote line is skipped; the hotel without a block gets no record.
    ASSERT_EQ(Hotelbewertungen().size(), 2u);
    const THotelbewertungsRec& a = Hotelbewertungen()[0];
    EXPECT_EQ(a.Tsc, 26);
    EXPECT_EQ(a.Kind, kBewertungNurHotel);
    EXPECT_EQ(a.Gid, 501);
    EXPECT_EQ(a.Ovr, 84);
    EXPECT_EQ(a.Cnt, 212);
    EXPECT_EQ(a.Emf, 91);
    EXPECT_EQ(a.Htl, 86);
    EXPECT_EQ(a.Svc, 82);
    EXPECT_EQ(a.Loc, 88);
    EXPECT_EQ(a.Fod, 79);
    EXPECT_EQ(a.Rom, 0);
    EXPECT_EQ(a.Lsr, 0);
    EXPECT_EQ(Hotelbewertungen()[1].Gid, 503);
    EXPECT_EQ(Hotelbewertungen()[1].Fod, 0);   // absent attribute
}

TEST_F(HotelRatings, BlockBoundaries)
{
    // A line without any of the attributes is a record of zeros with the gid; a block without an
    // end tag runs to the end of the answer; the vote and end tags count wherever they stand on a
    // line; a further page appends to the list.
    ParseEvaluations(QStringLiteral("<evaluation gid=\"7\">\r\n"
                                    "<note />\r\n"
                                    "<rating ovr=\"90\" cnt=\"abc\" />\r\n"
                                    "</evaluation>\r\n"
                                    "<rating ovr=\"11\" cnt=\"1\" />\r\n"
                                    "<evaluation gid=\"8\">\r\n"
                                    "<rating ovr=\"50\" cnt=\"2\" />\r\n"
                                    "<p><vote>gut</vote></p>\r\n"
                                    "<rating ovr=\"60\" cnt=\"1\" /></evaluation>\r\n"
                                    "<rating ovr=\"12\" cnt=\"1\" />"),
                     1, kBewertungPauschal);
    ParseEvaluations(QStringLiteral("<evaluation gid=\"9\">\n<rating ovr=\"70\" cnt=\"3\" />\n</evaluation>"), 26,
                     kBewertungAutoreise);
    ASSERT_EQ(Hotelbewertungen().size(), 4u);
    EXPECT_EQ(Hotelbewertungen()[0].Gid, 7);
    EXPECT_EQ(Hotelbewertungen()[0].Ovr, 0);
    EXPECT_EQ(Hotelbewertungen()[0].Cnt, 0);
    EXPECT_EQ(Hotelbewertungen()[1].Ovr, 90);
    EXPECT_EQ(Hotelbewertungen()[1].Cnt, 0);   // not a number
    EXPECT_EQ(Hotelbewertungen()[2].Gid, 8);
    EXPECT_EQ(Hotelbewertungen()[2].Ovr, 50);
    EXPECT_EQ(Hotelbewertungen()[3].Gid, 9);
    EXPECT_EQ(Hotelbewertungen()[3].Tsc, 26);
    EXPECT_EQ(Hotelbewertungen()[3].Kind, kBewertungAutoreise);
}

TEST_F(HotelRatings, RecordValuesAreReadAsGetAttrIntReadsThem)
{
    // Each value is what GetAttrInt gives for its name on the line: the first name=" (also inside a
    // longer name or a quoted value), at most 12 characters up to a quote, a 32-bit decimal or 0.
    const char* lines[] = {
        "<rating ovr=\"84\" cnt=\"212\" emf=\"91\" htl=\"86\" svc=\"82\" loc=\"88\" fod=\"79\" />",
        "<r fod=\"1\" cnt=\"3\" ovr=\"5\" ovr=\"9\" />",
        "<r xovr=\"7\" ovr=\"8\" gsvc=\"4\" />",
        "<r htn=\"ovr=\"9\" cnt=\"1\" />",
        "<r ovr=\" 42\" cnt=\"-3\" emf=\"+5\" htl=\" \" svc=\"4 2\" loc=\"--1\" fod=\"\" />",
        "<r ovr=\"123456789012\" cnt=\"2147483647\" emf=\"2147483648\" htl=\"-2147483648\" svc=\"0x1F\" />",
        "<r ovr =\"5\" cnt= \"6\" emf=\"7\"loc=\"8\"/>",
        "=\"5\" ovr=\"1\" ==\"\" fod=\"55",
        "<r ovr=\"\xe4\" cnt=\"12345678901\" />",
        "<r ggid=\"4\" gid=\"5\" fod=\"-0\" />",
        "<r gid=\" 77\" gid=\"78\" loc=\"2147483647 \" />",
    };
    const char* names[] = {"ovr", "cnt", "emf", "htl", "svc", "loc", "fod"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ResetHotelbewertungen();
        const QString text = QString::fromLatin1(line);
        ParseEvaluations(QStringLiteral("<evaluation gid=\"3\">\r\n") + text + QStringLiteral("\r\n</evaluation>"), 1,
                         kBewertungPauschal);
        ASSERT_EQ(Hotelbewertungen().size(), 1u);
        const THotelbewertungsRec& r = Hotelbewertungen()[0];
        const int got[] = {r.Ovr, r.Cnt, r.Emf, r.Htl, r.Svc, r.Loc, r.Fod};
        for (size_t k = 0; k < std::size(names); ++k)
            EXPECT_EQ(got[k], GetAttrInt(text, QString::fromLatin1(names[k]))) << names[k];

        // The same line as the block's start line gives its gid.
        ResetHotelbewertungen();
        const QString start = QStringLiteral("<evaluation ") + text;
        ParseEvaluations(start + QStringLiteral("\r\n<rating />"), 1, kBewertungPauschal);
        ASSERT_EQ(Hotelbewertungen().size(), 1u);
        EXPECT_EQ(Hotelbewertungen()[0].Gid, GetAttrInt(start, QStringLiteral("gid")));
    }
}

TEST_F(HotelRatings, OverallRatingIsTheCountWeightedAverageRoundedUp)
{
    struct Case {
        std::vector<std::pair<int, int>> records;   // (ovr, cnt) of hotel 1
        int expected;
    } cases[] = {
        {{{4, 10}, {5, 1}}, 5},          // 45 / 11 = 4.09 -> 5
        {{{80, 2}, {90, 2}}, 85},        // exact
        {{{80, 3}, {90, 1}}, 83},        // 82.5 -> 83
        {{{100, 1}, {1, 999}}, 2},       // 1.099 -> 2, never down
        {{{70, 0}}, 0},                  // no ratings counted
        {{}, 0},                         // no record
        {{{90, 20000000}, {95, 20000000}}, 93},   // sums beyond 32 bits
    };
    for (const Case& c : cases) {
        ResetHotelbewertungen();
        Add(2, 10, 50);   // another hotel never counts
        for (const auto& [ovr, cnt] : c.records)
            Add(1, ovr, cnt);
        EXPECT_EQ(GetGesamtbewertung(1), c.expected) << c.records.size() << " records";
    }
}

TEST_F(HotelRatings, SingleRatingComesFromTheFirstRecordWithRatings)
{
    THotelbewertungsRec r;
    GetHotelbewertung(1, r);
    EXPECT_EQ(r.Gid, -1);
    EXPECT_FALSE(HasHotelbewertung(1));

    THotelbewertungsRec rec;
    rec.Tsc = 26;
    rec.Kind = 1;
    rec.Gid = 1;
    rec.Ovr = 84;
    rec.Cnt = 12;
    rec.Emf = 90;
    rec.Htl = 80;
    rec.Svc = 70;
    rec.Loc = 60;
    rec.Fod = 50;
    Hotelbewertungen().push_back(rec);
    Add(1, 10, 3);   // a later record of the same hotel is not looked at

    GetHotelbewertung(1, r);
    EXPECT_EQ(r.Gid, 1);
    EXPECT_EQ(r.Ovr, 84);
    EXPECT_EQ(r.Cnt, 12);
    EXPECT_EQ(r.Emf, 90);
    EXPECT_EQ(r.Htl, 80);
    EXPECT_EQ(r.Svc, 70);
    EXPECT_EQ(r.Loc, 60);
    EXPECT_EQ(r.Fod, 50);
    EXPECT_EQ(r.Tsc, 0);
    EXPECT_EQ(r.Kind, 0);
    EXPECT_TRUE(HasHotelbewertung(1));

    // A first record without ratings hides the hotel, though a later one has some.
    Add(5, 60, 0);
    Add(5, 70, 4);
    GetHotelbewertung(5, r);
    EXPECT_EQ(r.Gid, -1);
    EXPECT_EQ(r.Ovr, 0);
    EXPECT_FALSE(HasHotelbewertung(5));
    EXPECT_EQ(GetGesamtbewertung(5), 70);
}

}  // namespace
