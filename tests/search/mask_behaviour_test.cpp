// The search mask's behaviour: the rules as tables, and the frame's fields, keys, tabs and the date
// picker on the offscreen platform.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ui/message_box.h"
#include "search/kalender_form.h"
#include "search/mask_rules.h"
#include "search/search_frame.h"
#include "support/search_fixture.h"
#include "xmlclient/date_routines.h"

namespace {

const QStringList kWords = {QStringLiteral("Nord"),       QStringLiteral("Ost"),     QStringLiteral("Süd"),
                            QStringLiteral("West"),       QStringLiteral("Mitte"),   QStringLiteral("Berlin"),
                            QStringLiteral("Österreich"), QStringLiteral("Schweiz"), QStringLiteral("Basel/Mühlhausen")};

TEST(MaskRules, RegionWordsBecomeAirportCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Nord", "HAM,LBC,HAJ,BRE"},
        {"süd", "STR,MUC,HOQ,NUE,FDH,SZG"},
        {"Berlin,FRA", ",FRA,TXL,SXF,THF"},
        {"HAM, Nord", "HAM, ,HAM,LBC,HAJ,BRE"},
        {"österreich", "SZG,LNZ,VIE,INN"},
        {"Basel/Mühlhausen", "BSL,MLH"},
        // substrings count, and the first word of the list wins
        {"COST", "C,TXL,SXF,DRS,ERF,LEJ,RLG,THF"},
        {"West Nord", "West ,HAM,LBC,HAJ,BRE"},
        {"FRA,MUC", "FRA,MUC"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ExpandRegionWords(QString::fromUtf8(text), kWords), QString::fromUtf8(expected));
    }
}

TEST(MaskRules, DurationsPushTheReturnDate)
{
    const QDate today(2026, 6, 1);
    struct Case {
        const char *von, *bis, *days;
        bool stop;
        const char* newBis;
    };
    const Case cases[] = {
        {"01.07.2026", "05.07.2026", "10", false, "11.07.2026"},
        {"01.07.2026", "05.07.2026", "03", false, ""},
        {"01.07.2026", "05.07.2026", "4", false, ""},
        {"01.07.2026", "05.07.2026", "", false, ""},
        {"01.07.2026", "05.07.2026", "05.07.2026", true, ""},
        {"01.07.2026", "05.07.2026", "x", true, ""},
        {"abcd", "05.07.2026", "10", true, ""},
        {"01.07.2026", "", "10", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.von) + " " + c.bis + " " + c.days);
        const TDurationPush p = PushReturnDate(QString::fromLatin1(c.von), QString::fromLatin1(c.bis),
                                               QString::fromLatin1(c.days), today);
        EXPECT_EQ(p.Stop, c.stop);
        EXPECT_EQ(p.NewBis ? FormatShortDate(*p.NewBis) : QString(), QString::fromLatin1(c.newBis));
    }
}

TEST(MaskRules, KeysAndCaret)
{
    for (QChar c : QStringLiteral("0189."))
        EXPECT_TRUE(DateKeyPasses(c));
    for (QChar c : QStringLiteral("a,-/ "))
        EXPECT_FALSE(DateKeyPasses(c));
    EXPECT_TRUE(ChildAgeKeyPasses(QLatin1Char('7')));
    EXPECT_FALSE(ChildAgeKeyPasses(QLatin1Char('.')));
    EXPECT_EQ(MoveFocusByCaret(Qt::Key_Left, 0, 3), TFocusMove::Previous);
    EXPECT_EQ(MoveFocusByCaret(Qt::Key_Left, 1, 3), TFocusMove::None);
    EXPECT_EQ(MoveFocusByCaret(Qt::Key_Right, 3, 3), TFocusMove::Next);
    EXPECT_EQ(MoveFocusByCaret(Qt::Key_Right, 2, 3), TFocusMove::None);
    EXPECT_EQ(MoveFocusByCaret(Qt::Key_Up, 0, 0), TFocusMove::None);
}

class MaskBehaviour : public SearchEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        frame = ShownSearchFrame(host);
        frame->activateWindow();
        QTest::qWait(1);
    }
    void TearDown() override
    {
        frame.reset();
        SearchEnvironment::TearDown();
    }
    void Focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::qWait(1);
    }
    void Leave(QWidget* w)
    {
        Focus(w);
        Focus(frame->dfPPbis);
    }
    static QString Label(QWidget* field)
    {
        for (QLabel* l : field->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == field)
                return l->text();
        return {};
    }
    int Requests() const { return int(server.Requests().size()); }

    std::unique_ptr<TframKVX> frame;
};

TEST_F(MaskBehaviour, EachResultTabShowsItsFields)
{
    struct Case {
        QWidget* page;
        bool flights, stdAbflug, stdSuche, charter, departure;
    };
    const Case cases[] = {
        {frame->tscharter, true, true, false, false, true},
        {frame->tsFerienhotels, false, true, true, false, false},
        {frame->tsAutoreisen, false, true, true, false, false},
        {frame->tsPauschal, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        server.ClearRequests();
        frame->pcData->setCurrentWidget(c.page);
        EXPECT_EQ(frame->rbHinRueck->isVisible(), c.flights);
        EXPECT_EQ(frame->rbCharterOneway->isVisible(), c.flights);
        EXPECT_EQ(frame->panStdAbflug->isVisible(), c.stdAbflug);
        EXPECT_EQ(frame->panStdSuche->isVisible(), c.stdSuche);
        EXPECT_EQ(frame->panCharterSuche->isVisible(), c.charter);
        EXPECT_EQ(frame->cmbAbflughafen->isEnabled(), c.departure);
        EXPECT_EQ(frame->panInfo->isVisible(), !c.flights);
        // An empty tab searches by itself.
        EXPECT_GE(Requests(), 2);
    }
    // Back to a tab that has results: no new search.
    server.ClearRequests();
    frame->pcData->setCurrentWidget(frame->tsFerienhotels);
    EXPECT_EQ(Requests(), 0);

    // The trip kind of the flights.
    frame->pcData->setCurrentWidget(frame->tscharter);
    QTest::mouseClick(frame->rbCharterOneway, Qt::LeftButton);
    EXPECT_TRUE(frame->panCharterSuche->isVisible());
    EXPECT_FALSE(frame->panStdAbflug->isVisible());
    EXPECT_EQ(Label(frame->dfMin), QStringLiteral("Toleranz"));
    EXPECT_TRUE(frame->dfMax->isHidden());
    QTest::mouseClick(frame->rbHinRueck, Qt::LeftButton);
    EXPECT_FALSE(frame->panCharterSuche->isVisible());
    EXPECT_TRUE(frame->panStdAbflug->isVisible());
    EXPECT_EQ(Label(frame->dfMin), QStringLiteral("Min"));
    EXPECT_FALSE(frame->dfMax->isHidden());
}

TEST_F(MaskBehaviour, AfterTheFlightHotelTabEveryTabShowsItsDurationCaptions)
{
    const auto caption = [this](QWidget* field) -> QLabel* {
        for (QLabel* l : field->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == field)
                return l;
        return nullptr;
    };
    QLabel* max = caption(frame->dfMax);
    ASSERT_NE(max, nullptr);
    for (QWidget* page : {frame->tsPauschal, frame->tsFerienhotels, frame->tsAutoreisen, frame->tscharter}) {
        SCOPED_TRACE(page->objectName().toStdString());
        ClickTab(*frame, frame->tsFlexduo);
        ASSERT_EQ(frame->pcData->currentWidget(), frame->tsFlexduo);
        ClickTab(*frame, page);
        ASSERT_EQ(frame->pcData->currentWidget(), page);
        if (page == frame->tscharter)
            // The flights show "Max" for the way back only: the one-way choice of the flight-hotel tab stays.
            QTest::mouseClick(frame->rbHinRueck, Qt::LeftButton);
        EXPECT_EQ(Label(frame->dfMin), QStringLiteral("Min"));
        EXPECT_TRUE(frame->dfMax->isVisible());
        EXPECT_TRUE(max->isVisible());
        EXPECT_EQ(max->text(), QStringLiteral("Max"));
        // The flight-hotel preset stays in the field.
        EXPECT_EQ(frame->dfMin->text(), QStringLiteral("3"));
    }
}

TEST_F(MaskBehaviour, AfterTheFlightTabsTheHotelTabsShowTheInformationPane)
{
    for (QWidget* flights : {frame->tsFlexduo, frame->tscharter})
        for (QWidget* page : {frame->tsPauschal, frame->tsFerienhotels, frame->tsAutoreisen}) {
            SCOPED_TRACE((flights->objectName() + QLatin1Char(' ') + page->objectName()).toStdString());
            ClickTab(*frame, flights);
            ASSERT_EQ(frame->pcData->currentWidget(), flights);
            ClickTab(*frame, page);
            ASSERT_EQ(frame->pcData->currentWidget(), page);
            EXPECT_TRUE(frame->panInfo->isVisible());
            EXPECT_EQ(frame->panInfo->width(), 215);
        }
}

TEST_F(MaskBehaviour, DepartureWordsExpandWhenLeftOrOnEnter)
{
    Focus(frame->cmbAbflughafen);
    QTest::keyClicks(frame->cmbAbflughafen, QStringLiteral("nord"));
    EXPECT_EQ(frame->cmbAbflughafen->currentText(), QStringLiteral("NORD")) << "typed in upper case";
    Leave(frame->cmbAbflughafen);
    EXPECT_EQ(frame->cmbAbflughafen->currentText(), QStringLiteral("HAM,LBC,HAJ,BRE"));

    frame->cmbAbflughafen->setEditText(QStringLiteral("Berlin,FRA"));
    Focus(frame->cmbAbflughafen);
    server.ClearRequests();
    QTest::keyClick(frame->cmbAbflughafen, Qt::Key_Return);
    EXPECT_EQ(frame->cmbAbflughafen->currentText(), QStringLiteral(",FRA,TXL,SXF,THF"));
    ASSERT_GE(Requests(), 1);
    EXPECT_EQ(Attribute(server.Requests().front().XmlDocument(), "home", "hmi"), ",FRA,TXL,SXF,THF");
}

TEST_F(MaskBehaviour, DateFieldsAndDurations)
{
    frame->dfVon->setText(QStringLiteral("01.07.2026"));
    frame->dfBis->setText(QStringLiteral("05.07.2026"));
    Focus(frame->dfMin);
    frame->dfMin->clear();
    QTest::keyClicks(frame->dfMin, QStringLiteral("10"));
    EXPECT_EQ(frame->dfBis->text(), QStringLiteral("11.07.2026"));
    EXPECT_TRUE(frame->dfMax->hasFocus());
    frame->dfMin->setText(QStringLiteral("03"));
    EXPECT_EQ(frame->dfBis->text(), QStringLiteral("11.07.2026"));

    // Typed characters other than digits and "." do not reach the date fields.
    Focus(frame->dfVon);
    frame->dfVon->clear();
    QTest::keyClicks(frame->dfVon, QStringLiteral("1a.7-"));
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("1.7"));
    Focus(frame->cmbKind1);
    QTest::keyClicks(frame->cmbKind1, QStringLiteral("1x2"));
    EXPECT_EQ(frame->cmbKind1->currentText(), QStringLiteral("12"));

    // Enter in dfMin searches without normalising the dates.
    frame->dfVon->setText(QStringLiteral("1.7.2026"));
    Focus(frame->dfMin);
    server.ClearRequests();
    QTest::keyClick(frame->dfMin, Qt::Key_Return);
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("1.7.2026"));
    EXPECT_GE(Requests(), 1);
    // Enter in dfVon normalises first.
    Focus(frame->dfVon);
    QTest::keyClick(frame->dfVon, Qt::Key_Return);
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("01.07.2026"));

    // Leaving dfVon with letters says nothing; dfBis shows the digits message.
    MessageBox::ClearShown();
    frame->dfVon->setText(QStringLiteral("abcd"));
    Leave(frame->dfVon);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("abcd"));
    frame->dfVon->setText(QStringLiteral("01.07.2026"));
    frame->dfBis->setText(QStringLiteral("abcd"));
    Leave(frame->dfBis);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({kDateDigitsOnlyText}));
}

TEST_F(MaskBehaviour, ArrowKeysMoveBetweenFields)
{
    Focus(frame->cmbKind2);
    frame->cmbKind2->setEditText(QStringLiteral("12"));
    frame->cmbKind2->lineEdit()->setCursorPosition(1);
    QTest::keyClick(frame->cmbKind2, Qt::Key_Left);
    EXPECT_TRUE(frame->cmbKind1->hasFocus()) << "a combo moves whatever the caret";

    Focus(frame->dfZielflughafen);
    frame->dfZielflughafen->setText(QStringLiteral("PMI"));
    frame->dfZielflughafen->setCursorPosition(1);
    QTest::keyClick(frame->dfZielflughafen, Qt::Key_Left);
    EXPECT_TRUE(frame->dfZielflughafen->hasFocus());
    frame->dfZielflughafen->setCursorPosition(3);
    QTest::keyClick(frame->dfZielflughafen, Qt::Key_Right);
    EXPECT_EQ(frame->focusWidget(), frame->dfVon);

    QTest::keyClick(frame->dfVon, Qt::Key_Down);
    EXPECT_TRUE(frame->dfSuchBegriff->hasFocus());
    QTest::keyClick(frame->dfSuchBegriff, Qt::Key_Up);
    EXPECT_TRUE(frame->cmbAbflughafen->hasFocus());
    Focus(frame->dfPPab);
    QTest::keyClick(frame->dfPPab, Qt::Key_Up);
    EXPECT_TRUE(frame->cmbKind2->hasFocus());
}

TEST_F(MaskBehaviour, FocusColourOfTheFields)
{
    Focus(frame->dfSuchBegriff);
    EXPECT_EQ(frame->dfSuchBegriff->palette().color(QPalette::Base), QColor(255, 245, 155));
    Focus(frame->dfPPab);
    EXPECT_NE(frame->dfSuchBegriff->palette().color(QPalette::Base), QColor(255, 245, 155));

    // The first click after entering selects the whole text, the next one places the caret.
    frame->dfSuchBegriff->setText(QStringLiteral("Sol y Mar"));
    QTest::mouseClick(frame->dfSuchBegriff, Qt::LeftButton, {}, QPoint(20, frame->dfSuchBegriff->height() / 2));
    EXPECT_EQ(frame->dfSuchBegriff->selectedText(), QStringLiteral("Sol y Mar"));
    QTest::mouseClick(frame->dfSuchBegriff, Qt::LeftButton, {}, QPoint(20, frame->dfSuchBegriff->height() / 2));
    EXPECT_EQ(frame->dfSuchBegriff->selectedText(), QString());
}

TEST_F(MaskBehaviour, OfferKindButtonsSearchAgain)
{
    server.ClearRequests();
    QTest::mouseClick(frame->framKVXPauschal->rbSearchKatalog, Qt::LeftButton);
    ASSERT_GE(Requests(), 2);
    EXPECT_EQ(Attribute(SearchDocuments()[1], "search", "out"), "detail");
    EXPECT_EQ(Attribute(SearchDocuments()[1], "search", "sub"), "catalog");
}

// Answers the date picker once it is open: a click on day, or Escape.
void AnswerKalender(const QDate& day, QDate* shownAt)
{
    QTimer::singleShot(0, [day, shownAt] {
        auto* form = qobject_cast<TfrmKalender*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        *shownAt = form->pcKalender->selectedDate();
        if (!day.isValid()) {
            QTest::keyClick(form->pcKalender, Qt::Key_Escape);
            return;
        }
        form->pcKalender->setSelectedDate(day);
        emit form->pcKalender->clicked(day);
    });
}

TEST_F(MaskBehaviour, CalendarButtons)
{
    QDate shownAt;
    frame->dfVon->setText(QStringLiteral("10.07.2026"));
    frame->dfBis->setText(QStringLiteral("12.07.2026"));
    AnswerKalender(QDate(2026, 7, 20), &shownAt);
    QTest::mouseClick(frame->sbKalVon, Qt::LeftButton);
    EXPECT_EQ(shownAt, QDate(2026, 7, 10)) << "the picker opens at the field's date";
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("20.07.2026"));
    EXPECT_EQ(frame->focusWidget(), frame->dfVon);

    // An empty field opens the picker at its own date; Escape leaves the field as it was.
    frame->dfBis->clear();
    AnswerKalender(QDate(), &shownAt);
    QTest::mouseClick(frame->sbKalBis, Qt::LeftButton);
    EXPECT_EQ(shownAt, QDate::currentDate());
    EXPECT_EQ(frame->dfBis->text(), QString());
    EXPECT_EQ(frame->focusWidget(), frame->dfBis);

    frame->pcData->setCurrentWidget(frame->tscharter);
    QTest::mouseClick(frame->rbCharterOneway, Qt::LeftButton);
    AnswerKalender(QDate(2026, 8, 3), &shownAt);
    QTest::mouseClick(frame->sbKalCharterVon, Qt::LeftButton);
    EXPECT_EQ(frame->dfCharterVon->text(), QStringLiteral("03.08.2026"));
}

}  // namespace
