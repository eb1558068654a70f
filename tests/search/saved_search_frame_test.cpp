// A search saved from one search frame and applied to another: the same requests reach the service.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include "search/search_frame.h"
#include "support/search_fixture.h"
#include "xmlclient/search_objects.h"

namespace {

// Compares what two search frames send to the recording test server: one frame searches and saves
// its text, another loads that text, and the request bodies must be equal. NewFrame brings each
// frame to the same starting state, and Bodies reads what the server has recorded since the last
// ClearRequests, so the tests clear right before the action they measure. Original, FillStd and
// FillHotel supply the mask values for each travel type. The later tests cover pages that have
// nothing to save and texts that lack values.
class SavedSearchFrame : public SearchEnvironment {
protected:
    // visitPages: each travel-type page shown once by a tab change, which runs its automatic search,
    // as a user's frame has been by the time a query is saved. A region request carries the
    // navigation its search object was left with, so two frames compared must share that history.
    std::unique_ptr<TframKVX> NewFrame(bool visitPages = true)
    {
        auto frame = std::make_unique<TframKVX>(nullptr, host);
        // The day is fixed before Init runs, so dates taken from the clock are the same in both
        // frames and on every run.
        frame->SetClock([] { return QDate(2026, 6, 1); });
        frame->resize(1024, 720);
        frame->show();
        frame->Init();
        // Stopped at once, so that it cannot fire during the waits below and add a request that
        // only one of the frames sent.
        frame->Autostart_Suche->stop();
        // The page size follows the laid-out grids: both frames search at the same size.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        if (!visitPages)
            return frame;
        // The package page comes last because a new frame already shows it: selecting the current
        // page again is no tab change and would run nothing. All visited frames therefore end on
        // this page.
        for (QWidget* page : {frame->tscharter, frame->tsFerienhotels, frame->tsAutoreisen, frame->tsPauschal}) {
            frame->pcData->setCurrentWidget(page);
            // Lets the event loop run, so work queued by the tab change is done before the next
            // page is shown.
            QTest::qWait(20);
        }
        return frame;
    }

    std::vector<QByteArray> Bodies() const
    {
        // The bodies are copied in the order of the server's record, so comparing two results
        // checks number, order and content together.
        std::vector<QByteArray> bodies;
        for (const standin::RecordedRequest& r : server.Requests())
            bodies.push_back(r.body);
        return bodies;
    }
};

void SetCombo(QComboBox* combo, const QString& text)
{
    // An editable box takes any text. In a fixed list findText gives -1 for an unknown entry,
    // which clears the selection, and the check below then reports it. That ASSERT leaves only
    // this helper; the calling test goes on.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
    ASSERT_EQ(combo->currentText(), text);
}

// A mask of the original search: the page, its trip kind and the values typed for it.
struct Original {
    const char* typ;
    // A function instead of a pointer, because each case is looked up in two different frames.
    std::function<QWidget*(TframKVX&)> page;
    std::function<void(TframKVX&)> fill;
};

void FillStd(TframKVX& f)
{
    SetCombo(f.cmbVA, QStringLiteral("ALD"));
    f.dfPersonen->setText(QStringLiteral("3"));
    SetCombo(f.cmbKind1, QStringLiteral("5"));
    SetCombo(f.cmbKind2, QStringLiteral("12"));
    f.dfVon->setText(QStringLiteral("10.07.2026"));
    f.dfBis->setText(QStringLiteral("24.07.2026"));
    f.dfMin->setText(QStringLiteral("7"));
    f.dfMax->setText(QStringLiteral("14"));
    SetCombo(f.cmbAbflughafen, QStringLiteral("MUC"));
    f.dfZielflughafen->setText(QStringLiteral("PMI"));
}

// kind is the index in cmbSuchArt, which says what the term means. The same index must come back
// after loading.
void FillHotel(TframKVX& f, const char* board, int kind, const char* term)
{
    SetCombo(f.cmbUnterkunft, QStringLiteral("A"));
    SetCombo(f.cmbVerpflegung, QString::fromUtf8(board));
    f.cmbSuchArt->setCurrentIndex(kind);
    f.dfSuchBegriff->setText(QString::fromUtf8(term));
    f.dfPPab->setText(QStringLiteral("300"));
    f.dfPPbis->setText(QStringLiteral("2500"));
}

TEST_F(SavedSearchFrame, ASavedSearchOfEveryTravelTypeRunsTheSameRequests)
{
    const Original originals[] = {
        {"pauschal", [](TframKVX& f) { return f.tsPauschal; },
         [](TframKVX& f) {
             FillStd(f);
             FillHotel(f, "ab HP", 2, "Palma");
         }},
        {"charter", [](TframKVX& f) { return f.tscharter; },
         [](TframKVX& f) {
             f.rbHinRueck->setChecked(true);
             FillStd(f);
         }},
        {"oneway", [](TframKVX& f) { return f.tscharter; },
         [](TframKVX& f) {
             // The one-way mask has its own date, airport and tolerance fields, so FillStd is not
             // used; only cmbVA is shared with the other masks.
             f.rbCharterOneway->setChecked(true);
             SetCombo(f.cmbVA, QStringLiteral("BRT"));
             f.dfCharterVon->setText(QStringLiteral("03.08.2026"));
             f.dfCharterAbflug->setText(QStringLiteral("DUS"));
             f.dfCharterZielflug->setText(QStringLiteral("AYT"));
             f.dfCharterToleranz->setText(QStringLiteral("2"));
         }},
        {"hotelonly", [](TframKVX& f) { return f.tsFerienhotels; },
         [](TframKVX& f) {
             FillStd(f);
             FillHotel(f, "lt. Prg.", 5, "12345");
         }},
        {"cartravel", [](TframKVX& f) { return f.tsAutoreisen; },
         [](TframKVX& f) {
             FillStd(f);
             // The ampersand has a meaning of its own in XML, so this term also checks that it
             // survives being written to the saved text and read back.
             FillHotel(f, "ab UF", 1, "A&B");
         }},
    };
    for (const Original& o : originals) {
        SCOPED_TRACE(o.typ);
        auto first = NewFrame();
        first->pcData->setCurrentWidget(o.page(*first));
        o.fill(*first);
        QTest::qWait(20);
        // The tab change above has sent its own search. Clearing after the wait leaves just the
        // requests of the click in the record.
        server.ClearRequests();
        first->pbSuchenClick();
        const std::vector<QByteArray> sent = Bodies();
        // Two empty lists would compare as equal and prove nothing, and sent.back() below needs at
        // least one entry.
        ASSERT_FALSE(sent.empty());
        const QString saved = first->SavedRequestText();
        EXPECT_TRUE(saved.startsWith(QStringLiteral("<search typ=\"%1\"").arg(QLatin1String(o.typ))))
            << saved.toStdString();

        // The second frame shows another page and other values, which the saved search replaces.
        auto second = NewFrame();
        // Starts on a page other than the expected one, so loading has to switch: normally
        // tsAutoreisen, and tsPauschal when the case itself is tsAutoreisen.
        second->pcData->setCurrentWidget(o.page(*second) == second->tsAutoreisen ? second->tsPauschal
                                                                                 : second->tsAutoreisen);
        second->dfPersonen->setText(QStringLiteral("1"));
        // The first frame never sets a third child, so this age must be gone after loading. If it
        // stayed, it would show up in the request bodies.
        SetCombo(second->cmbKind3, QStringLiteral("9"));
        second->dfSuchBegriff->setText(QStringLiteral("alt"));
        second->cmbVerpflegung->setCurrentIndex(2);
        second->dfPPab->setText(QStringLiteral("50"));
        if (QLatin1String(o.typ) == QLatin1String("charter"))
            second->rbCharterOneway->setChecked(true);
        // Kept to show later that a one-way search leaves the standard date alone, since its date
        // belongs in dfCharterVon.
        const QString vonBefore = second->dfVon->text();
        QTest::qWait(20);

        server.ClearRequests();
        second->LoadRequest(saved);
        EXPECT_EQ(second->pcData->currentWidget(), o.page(*second));
        // The whole record is compared, so an extra automatic search caused by the page switch
        // inside LoadRequest would fail here too.
        EXPECT_EQ(Bodies(), sent) << (Bodies().empty() ? std::string() : Bodies().back().toStdString()) << "\n" << sent.back().toStdString();
        EXPECT_EQ(second->SavedRequestText(), saved);
        if (QLatin1String(o.typ) == QLatin1String("oneway")) {
            EXPECT_TRUE(second->rbCharterOneway->isChecked());
            EXPECT_TRUE(second->panCharterSuche->isVisible());
            EXPECT_EQ(second->dfVon->text(), vonBefore);
        } else if (QLatin1String(o.typ) == QLatin1String("charter")) {
            EXPECT_TRUE(second->rbHinRueck->isChecked());
        } else {
            EXPECT_EQ(second->cmbVerpflegung->currentText(), first->cmbVerpflegung->currentText());
            EXPECT_EQ(second->cmbSuchArt->currentIndex(), first->cmbSuchArt->currentIndex());
            EXPECT_TRUE(second->panStdSuche->isVisible());
        }
    }
}

TEST_F(SavedSearchFrame, OnlyAPageThatSearchedHasASearchToSave)
{
    // Created without the page visits, because those would already have given each page a search.
    auto frame = NewFrame(false);
    EXPECT_EQ(frame->SavedRequestText(), QString());
    frame->pbSuchenClick();
    EXPECT_TRUE(frame->SavedRequestText().startsWith(QStringLiteral("<search typ=\"pauschal\"")));
    EXPECT_EQ(frame->SavedRequestText(), frame->SuchePauschal()->GetSearchXml());

    // The search objects are fetched before their pages are shown, so they exist from the start.
    // An object alone is therefore no sign that its page has searched.
    const struct {
        QWidget* page;
        const char* typ;
        const TVembaSearchBase* search;
    } pages[] = {
        {frame->tscharter, "charter", frame->SucheCharter()},
        {frame->tsFerienhotels, "hotelonly", frame->SucheNurHotel()},
        {frame->tsAutoreisen, "cartravel", frame->SucheAutoreisen()},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.typ);
        // Shown without the tab change, the page has a search object but no search of its own.
        {
            // Blocks the tab widget's change signal, so the page is switched without the search
            // that follows a tab change. The block ends with this scope, before the real tab
            // changes below.
            const QSignalBlocker blocker(frame->pcData);
            frame->pcData->setCurrentWidget(p.page);
        }
        EXPECT_EQ(frame->SavedRequestText(), QString());
        // The tab change runs the automatic search of the empty page, which gives it its search.
        frame->pcData->setCurrentWidget(frame->tsPauschal);
        // Going back to tsPauschal makes the next selection a real change. Clearing here drops
        // whatever that step sent, so the first recorded request belongs to the page under test.
        server.ClearRequests();
        frame->pcData->setCurrentWidget(p.page);
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(Attribute(server.Requests().front().XmlDocument(), "search", "typ"), p.typ);
        EXPECT_TRUE(frame->SavedRequestText().startsWith(QStringLiteral("<search typ=\"%1\"").arg(QLatin1String(p.typ))));
        EXPECT_EQ(frame->SavedRequestText(), p.search->GetSearchXml());
    }
    // The flight-hotel page has no search to save.
    frame->pcData->setCurrentWidget(frame->tsFlexduo);
    EXPECT_EQ(frame->SavedRequestText(), QString());
}

TEST_F(SavedSearchFrame, ATextWithoutSearchTypeKeepsThePageAndEmptiesWhatItLacks)
{
    auto frame = NewFrame();
    frame->pcData->setCurrentWidget(frame->tsFerienhotels);
    frame->dfSuchBegriff->setText(QStringLiteral("alt"));
    frame->cmbVerpflegung->setCurrentIndex(4);
    SetCombo(frame->cmbVA, QStringLiteral("CVT"));
    // Drops the searches of the frame setup and the tab change, so the request checked at the end
    // can only come from LoadRequest.
    server.ClearRequests();
    frame->dfZielflughafen->setText(QStringLiteral("PMI"));
    frame->LoadRequest(QStringLiteral("<search epc=\"2\" ><date vnd=\"01.07.2026\" bsd=\"08.07.2026\" tdm=\"0\" "
                                      "tdx=\"0\" /><hotel vpc=\"AI\" />"));
    EXPECT_EQ(frame->pcData->currentWidget(), frame->tsFerienhotels);
    EXPECT_EQ(frame->cmbVA->currentText(), QString());
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("01.07.2026"));
    EXPECT_EQ(frame->dfZielflughafen->text(), QString());
    EXPECT_EQ(frame->dfSuchBegriff->text(), QString());
    // The text carries no zac, so the box ends with no selection at all, not with its first entry.
    EXPECT_EQ(frame->cmbUnterkunft->currentIndex(), -1);
    EXPECT_EQ(frame->cmbVerpflegung->currentText(), QStringLiteral("AI"));
    EXPECT_FALSE(server.Requests().empty()) << "the search runs";
    // The loaded text names no type; the request takes it from the page that stayed open.
    EXPECT_EQ(Attribute(server.Requests().front().XmlDocument(), "search", "typ"), "hotelonly");
}

}  // namespace
