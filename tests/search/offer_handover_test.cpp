#include "search/offer_handover.h"

#include <gtest/gtest.h>

#include "xmlclient/halvex_server.h"

namespace {

class RecordingHost : public THalvexHost {
public:
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return nullptr; }
    void OpenBuchung(const THalvexFillQVDParams&) override {}
    void OpenAngebot(const THalvexFillQVDParams& p, bool newTab, const QString& caption, int tag) override {
        offers.push_back({p, newTab, caption, tag});
    }
    void SyncKombiTabs(QWidget*, QWidget*, const QString&, const QString&) override {}
    void ShowKVXD() override {}

    struct Offer {
        THalvexFillQVDParams params;
        bool newTab;
        QString caption;
        int tag;
    };
    THalvexSession session;
    std::vector<Offer> offers;
};

THalvexHeader Header() {
    return {"1.0", "anna", "geheim", "search", "10.0.0.7", "00-1A-2B-3C-4D-5E", "de", "gzip"};
}

TEST(OfferHandOver, TheRecordCarriesTheOfferAndTheMasksParty) {
    struct Case {
        TMaskParty party;
        bool production;
        QString epc, ka1, ka2, ka3, ka4, prd;
    };
    const Case cases[] = {
        {{"3", "5", "11", "", ""}, true, "3", "5", "11", "", "", "yes"},
        {{"2", "", "", "", ""}, false, "2", "", "", "", "", "no"},
        {{"4", "1", "2", "3", "17"}, false, "4", "1", "2", "3", "17", "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epc.toStdString());
        const THalvexFillQVDParams p = HandOverParams("H4711-1-20270301", c.party, Header(), "T9", c.production);
        EXPECT_EQ(p.Header.Typ, "info");
        EXPECT_EQ(p.Header.Usr, "anna");
        EXPECT_EQ(p.Header.Pwd, "geheim");
        EXPECT_EQ(p.Header.Rip, "10.0.0.7");
        EXPECT_EQ(p.Header.MacAddress, "00-1A-2B-3C-4D-5E");
        EXPECT_EQ(p.Header.Enc, "gzip");
        EXPECT_EQ(p.Typ, "fillqvd");
        EXPECT_EQ(p.Hsc, "H4711-1-20270301");
        EXPECT_EQ(p.Bkc, "");
        EXPECT_EQ(p.Tml, "T9");
        EXPECT_EQ(p.Prd, c.prd);
        EXPECT_EQ(p.Rem, "QMRW");
        EXPECT_EQ(p.Epc, c.epc);
        EXPECT_EQ(p.Ka1, c.ka1);
        EXPECT_EQ(p.Ka2, c.ka2);
        EXPECT_EQ(p.Ka3, c.ka3);
        EXPECT_EQ(p.Ka4, c.ka4);
    }
}

TEST(OfferHandOver, EachBuchenOpensANewTabAndNoOfferDoesNothing) {
    RecordingHost host;
    host.session.FHeader = Header();
    host.session.FUser.Tml = "T9";
    SetHalvexServer(std::make_unique<THalvexServer>());
    HalvexServer()->SetProduction(false);

    TVembaTrip trip;
    trip.Attributes.AddObject("hsc", std::make_unique<TStringObject>("H1-2-20270301"));
    TVembaCharterEntry flight;
    flight.SetHsc("F3-HAM-10-2");
    const TMaskParty party{"2", "7", "", "", ""};

    EXPECT_FALSE(BuchenTrip(host, nullptr, party));
    EXPECT_FALSE(BuchenCharter(host, nullptr, party));
    EXPECT_TRUE(host.offers.empty());

    EXPECT_TRUE(BuchenTrip(host, &trip, party));
    EXPECT_TRUE(BuchenCharter(host, &flight, party));
    ASSERT_EQ(host.offers.size(), 2u);
    EXPECT_EQ(host.offers[0].params.Hsc, "H1-2-20270301");
    EXPECT_EQ(host.offers[1].params.Hsc, "F3-HAM-10-2");
    for (const auto& offer : host.offers) {
        EXPECT_TRUE(offer.newTab);
        EXPECT_EQ(offer.tag, 0);
        EXPECT_EQ(offer.caption, "");
        EXPECT_EQ(offer.params.Prd, "no");
        EXPECT_EQ(offer.params.Ka1, "7");
        EXPECT_EQ(offer.params.Tml, "T9");
    }

    HandOver(host, "H9", party, false, 7, "Kombi Hotel: Sol");
    EXPECT_FALSE(host.offers.back().newTab);
    EXPECT_EQ(host.offers.back().tag, 7);
    EXPECT_EQ(host.offers.back().caption, "Kombi Hotel: Sol");
    ResetHalvexServer();
}

}  // namespace
