// Focus, keys and clicks of the booking mask on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "booking/mask_style.h"
#include "booking/notes_frame.h"
#include "support/booking_fixture.h"
#include "tests/support/grid_click.h"

namespace {

class KeysTest : public BookingFrameTest {
protected:
    // The base class has to set up first, since NewFrame builds on it. Qt reports no focus widget
    // while no window of the application is active, so the tests wait for activation; if it fails,
    // the test body does not run.
    void SetUp() override {
        BookingFrameTest::SetUp();
        NewFrame();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The two traveller grids are reached through the notes frame, everything else by its object
    // name. An unknown name gives null, and names are case-sensitive, as in DFKDNUMMER.
    QWidget* W(const QString& name) const {
        if (name == "grdPersonen1")
            return frame->NotesFrame()->grdPersonen1;
        if (name == "grdPersonen2")
            return frame->NotesFrame()->grdPersonen2;
        return frame->findChild<QWidget*>(name);
    }
    // Null for a widget that is not a grid, which the key test uses to decide whether a cell has
    // to be checked.
    THalvexGrid* G(const QString& name) const { return qobject_cast<THalvexGrid*>(W(name)); }
    QString FocusName() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // Pending events are handled before returning, so work queued by the focus change is done
    // before a key follows.
    void Focus(const QString& name) {
        W(name)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(KeysTest, KeysMoveBetweenTheRowsOfTheMask) {
    // One row of the table: where to start, which key to press and where the focus must be
    // afterwards. Grid rows count from 1 here, and a focusRow of 0 means that the cell is not
    // checked.
    struct Case {
        const char* start;
        QString text;
        int caret;          // -1: the grid cell below
        int col, row;       // the grid cursor when start is a grid
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
        int focusCol, focusRow;   // checked when the focus is a grid
        int caretAfter;           // checked when >= 0
    };
    // Left and Right leave a field only at the end of its text: with "BA" and the caret at 1, Left
    // just moves the caret to 0. In the services grid the walk runs over columns 1 to 10 and wraps
    // to the neighbouring row. The traveller grids take turns: Tab from column 3 of row 1 goes to
    // the second grid, and from there to row 2 of the first, the order in which an answer fills
    // them.
    const Case cases[] = {
        {"dfAktion", "BA", 1, 0, 0, Qt::Key_Left, {}, "dfAktion", 0, 0, 0},
        {"dfReiseArt", "", 0, 0, 0, Qt::Key_Right, {}, "dfPers", 0, 0, -1},
        {"dfReiseArt", "P", 0, 0, 0, Qt::Key_Right, {}, "dfReiseArt", 0, 0, 1},
        {"dfAktion", "BA", 0, 0, 0, Qt::Key_Down, {}, "dfCommand", 0, 0, -1},
        {"dfAktion", "BA", 0, 0, 0, Qt::Key_Up, {}, "dfAktion", 0, 0, -1},
        {"dfCommand", "", 0, 0, 0, Qt::Key_Up, {}, "dfAktion", 0, 0, -1},
        {"dfCommand", "", 0, 0, 0, Qt::Key_Down, {}, "grdLeistungen", 1, 1, -1},
        {"dfName", "", 0, 0, 0, Qt::Key_Up, {}, "dfBem", 0, 0, -1},
        {"dfName", "", 0, 0, 0, Qt::Key_Down, {}, "dfZusatz", 0, 0, -1},
        {"dfOrt", "", 0, 0, 0, Qt::Key_Down, {}, "dfTelefon", 0, 0, -1},
        {"dfZusatz", "", 0, 0, 0, Qt::Key_Down, {}, "dfZusatz", 0, 0, -1},   // call-centre fields locked
        {"dfTelefon", "", 0, 0, 0, Qt::Key_Down, {}, "dfTelefon", 0, 0, -1},
        {"dfMobil", "", 0, 0, 0, Qt::Key_Down, {}, "dfMobil", 0, 0, -1},     // status box read-only
        {"dfMobil", "", 0, 0, 0, Qt::Key_Up, {}, "dfOrt", 0, 0, -1},
        {"dfBem", "", 0, 0, 0, Qt::Key_Up, {}, "grdPersonen2", 0, 0, -1},
        {"grdPersonen2", "", -1, 2, 4, Qt::Key_Down, {}, "dfBem", 0, 0, -1},
        {"grdLeistungen", "", -1, 1, 1, Qt::Key_Left, {}, "dfCommand", 0, 0, -1},
        {"grdLeistungen", "", -1, 10, 1, Qt::Key_Right, {}, "grdLeistungen", 1, 2, -1},
        {"grdLeistungen", "", -1, 1, 3, Qt::Key_Backtab, Qt::ShiftModifier, "grdLeistungen", 10, 2, -1},
        {"grdLeistungen", "", -1, 4, 8, Qt::Key_Down, {}, "grdPersonen1", 1, 1, -1},
        {"grdLeistungen", "", -1, 4, 1, Qt::Key_Up, {}, "dfCommand", 0, 0, -1},
        {"grdPersonen1", "", -1, 3, 1, Qt::Key_Tab, {}, "grdPersonen2", 1, 1, -1},
        {"grdPersonen1", "", -1, 2, 4, Qt::Key_Down, {}, "grdPersonen2", 2, 1, -1},
        {"grdPersonen1", "", -1, 2, 1, Qt::Key_Up, {}, "grdLeistungen", 1, 8, -1},
        {"grdPersonen2", "", -1, 3, 1, Qt::Key_Tab, {}, "grdPersonen1", 1, 2, -1},
        {"grdPersonen2", "", -1, 1, 2, Qt::Key_Left, {}, "grdPersonen1", 3, 2, -1},
        {"grdPersonen2", "", -1, 2, 1, Qt::Key_Up, {}, "grdPersonen1", 2, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " key " + std::to_string(c.key));
        Focus(c.start);
        if (c.caret >= 0) {
            auto* edit = qobject_cast<QLineEdit*>(W(c.start));
            edit->setText(c.text);
            edit->setCursorPosition(c.caret);
        } else {
            // Qt counts rows without the header, so row 8 of the table is row 7 here. The column
            // is the same in both.
            G(c.start)->setCurrentCell(c.row - 1, c.col);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(FocusName(), c.focus);
        if (THalvexGrid* grid = G(c.focus); grid && c.focusRow > 0) {
            EXPECT_EQ(grid->currentColumn(), c.focusCol);
            EXPECT_EQ(grid->Row(), c.focusRow);
        }
        if (c.caretAfter >= 0)
            EXPECT_EQ(qobject_cast<QLineEdit*>(W(c.focus))->cursorPosition(), c.caretAfter);
    }
    // Checked once after the loop, because the cases share one frame and its list of sent
    // documents.
    EXPECT_TRUE(Documents().isEmpty()) << "no key of the table sends";

    // With the call-centre fields open, the same keys reach them.
    for (const char* name : {"dfCCMA", "dfCCRemark"}) {
        qobject_cast<QLineEdit*>(W(name))->setReadOnly(false);
        // A locked field is closed in two ways, by read-only and by its focus policy, and both
        // have to be lifted before a key can reach it.
        W(name)->setFocusPolicy(Qt::StrongFocus);
    }
    W("cmbCCStatus")->setEnabled(true);
    // QComboBox has no read-only state of its own, so the lock is a property of that name next to
    // the enabled flag, and both are changed here.
    W("cmbCCStatus")->setProperty("readOnly", false);
    // Three of these starts kept the focus in the table above while the targets were locked.
    for (const auto& [start, target] : {std::pair{"dfZusatz", "dfCCMA"}, {"DFKDNUMMER", "dfCCMA"},
                                        {"dfTelefon", "dfCCRemark"}, {"dfMobil", "cmbCCStatus"}}) {
        SCOPED_TRACE(start);
        Focus(start);
        QTest::keyClick(W(start), Qt::Key_Down);
        EXPECT_EQ(FocusName(), target);
    }
}

TEST_F(KeysTest, LeftAtTheStartGoesBackInTabOrder) {
    Focus("dfAktion");
    // The expected field is found by pressing Shift+Tab first instead of being named, so the test
    // still holds when the tab order changes.
    QTest::keyClick(W("dfAktion"), Qt::Key_Backtab, Qt::ShiftModifier);
    const QString previous = FocusName();
    Focus("dfAktion");
    // The caret has to be at the start, since Left inside the text moves the caret and not the
    // focus.
    qobject_cast<QLineEdit*>(W("dfAktion"))->setCursorPosition(0);
    QTest::keyClick(W("dfAktion"), Qt::Key_Left);
    EXPECT_EQ(FocusName(), previous);
    // Without this check the test would also pass if neither key moved the focus.
    EXPECT_NE(previous, "dfAktion");
}

// Enter can be handled by a field, by a grid, by an open cell editor or by the default button.
// Whichever takes it, exactly one document may go out.
TEST_F(KeysTest, OneEnterSendsOnce) {
    struct Case {
        const char* name;
        // Sets the focus and returns the widget that gets the key. In the editor cases this is the
        // editor opened by typing, not the grid.
        std::function<QWidget*()> prepare;
    };
    const Case cases[] = {
        {"a field with its own Enter", [&] { Focus("dfName"); return W("dfName"); }},
        {"a field without one: the default button", [&] { Focus("dfEmail"); return W("dfEmail"); }},
        {"the services grid", [&] { Focus("grdLeistungen"); return W("grdLeistungen"); }},
        {"an open editor of the services grid",
         [&] {
             Focus("grdLeistungen");
             G("grdLeistungen")->setCurrentCell(1, 2);
             QTest::keyClicks(W("grdLeistungen"), "h");   // opens the editor with the typed letter
             return QApplication::focusWidget();
         }},
        {"an open editor of a traveller grid",
         [&] {
             Focus("grdPersonen1");
             // Column 2 of the first row is the name cell. The "k" typed there must arrive as
             // sur="K" of traveller 1, although the editor is still open when Enter is pressed.
             G("grdPersonen1")->setCurrentCell(0, 2);
             QTest::keyClicks(W("grdPersonen1"), "k");
             return QApplication::focusWidget();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below belongs to a single Enter.
        server.ClearRequests();
        QWidget* target = c.prepare();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key_Return);
        // A second send that was merely queued would show up here and break the count.
        QApplication::processEvents();
        EXPECT_EQ(Documents().size(), 1);
    }
    // The letters typed into the open editors went with the send.
    EXPECT_TRUE(Documents().last().contains("<traveller id=\"1\" typ=\"\" sur=\"K\"")) << Documents().last().constData();
    // These checks after the loop refer to the last case, so the traveller grid has to stay at the
    // end of the table.
    EXPECT_EQ(FocusName(), "grdPersonen1") << "Enter in a grid gives the focus back to it";
    EXPECT_EQ(G("grdPersonen1")->currentColumn(), 2);
}

TEST_F(KeysTest, TypedInputIsUpperCasedAndLimited) {
    struct Case {
        const char* field;
        const char* typed;
        QString expected;
    };
    // Typing drops quotes and angle brackets and turns letters into capitals one at a time: ß
    // stays, where QString::toUpper would make it SS. dfVorgang2 stops after two characters, and
    // dfKDWunsch keeps small letters.
    const Case cases[] = {
        {"dfName", "müller", QStringLiteral("MÜLLER")},
        {"dfName", "straße", QStringLiteral("STRAßE")},
        {"dfName", "a\"<b>", QStringLiteral("AB")},
        {"dfVorgang2", "123", QStringLiteral("12")},
        {"dfKDWunsch", "Meer", QStringLiteral("Meer")},
    };
    // A disabled widget takes neither the focus nor key events, so the field is opened for its
    // case.
    frame->findChild<QWidget*>("dfKDWunsch")->setEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* edit = qobject_cast<QLineEdit*>(W(c.field));
        // dfName is used by three cases, and what one typed must not count towards the next.
        edit->clear();
        Focus(c.field);
        // Key events with the typed text, also for letters that have no key of their own.
        for (QChar ch : QString::fromUtf8(c.typed)) {
            // For ASCII letters the Qt key code equals the capital letter, so "m" is sent as
            // Key_M. A letter like "ü" has just its text, which is what the field must go by.
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 0x80 ? ch.toUpper().unicode() : Qt::Key_unknown,
                            Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), c.expected);
    }
    // Text the program sets stays as it is.
    qobject_cast<QLineEdit*>(W("dfVorgang2"))->setText("abc");
    // Typing stops at two characters in this field, yet three remain here. A maxLength on the line
    // edit would also cut text set by the program, so the limit has to stay in the handling of
    // typed input.
    EXPECT_EQ(qobject_cast<QLineEdit*>(W("dfVorgang2"))->text(), "abc");

    // Grid editors: Anz takes up to three digits, Leistung upper case.
    THalvexGrid* grid = G("grdLeistungen");
    // The first key opens the editor, the others go to it.
    auto type = [grid](int row, int col, const QString& text, Qt::Key end) {
        // Takes the row counted from 1 and the column after it, while Cells below takes the column
        // first.
        grid->setFocus();
        grid->setCurrentCell(row - 1, col);
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), end);
    };
    // Of "1x234" the x is refused and the 4 is one digit too many, which leaves 123. Escape throws
    // that away here; the same text ended with Tab in row 2 is kept.
    type(1, 7, "1x234", Qt::Key_Escape);
    type(1, 3, "pmi", Qt::Key_Tab);
    type(1, 12, "9", Qt::Key_Tab);   // the price column takes nothing
    type(2, 7, "1x234", Qt::Key_Tab);
    EXPECT_EQ(grid->Cells(7, 1), "") << "Escape drops the edit";
    EXPECT_EQ(grid->Cells(3, 1), "PMI");
    EXPECT_EQ(grid->Cells(12, 1), "");
    EXPECT_EQ(grid->Cells(7, 2), "123");
}

TEST_F(KeysTest, ClicksSelectAndPlaceTheCaretInTurn) {
    auto* name = qobject_cast<QLineEdit*>(W("dfName"));
    name->setText("MEIER");
    // The first click selects the whole text, the second drops the selection and places the caret,
    // the third selects again. The clicks build on each other, so their order matters.
    const QStringList expected = {"MEIER", "", "MEIER"};
    for (const QString& selection : expected) {
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, name->height() / 2));
        EXPECT_EQ(name->selectedText(), selection);
    }
}

TEST_F(KeysTest, FocusColoursAndCopiesToTheGroup) {
    Focus("dfName");
    EXPECT_EQ(FieldColour(W("dfName")), kHighlightColour);
    Focus("DFKDNUMMER");
    // An invalid colour means that the field has none of its own.
    EXPECT_FALSE(FieldColour(W("dfName")).isValid()) << "back to the window colour";
    EXPECT_EQ(FieldColour(W("dfCCMA")), kSilverColour) << "locked fields stay silver";
    // The text is set while the field has the focus, because the copy to the group is made on
    // leaving it, with the value it has then.
    qobject_cast<QLineEdit*>(W("DFKDNUMMER"))->setText("K1");
    Focus("cmbVA");
    EXPECT_EQ(FieldColour(W("cmbVA")), kHighlightColour);
    // An empty field is copied as well, so clearing a field reaches the other tabs of the group.
    EXPECT_TRUE(host.calls.contains("SyncKombiTabs dfName="));
    EXPECT_TRUE(host.calls.contains("SyncKombiTabs DFKDNUMMER=K1"));

    host.calls.clear();
    Focus("grdPersonen1");
    Focus("grdPersonen2");
    EXPECT_TRUE(host.calls.isEmpty()) << "moving inside the notes copies nothing";
    Focus("dfBem");
    // The notes are copied as one unit when the focus leaves them. Comparing the whole list also
    // proves that this happens just once.
    EXPECT_EQ(host.calls, QStringList{"SyncKombiTabs notes"});
}

}  // namespace

namespace {

TEST_F(KeysTest, ClosingATabWithTheFocusInsideCopiesNothing) {
    Focus("grdPersonen1");
    // Cleared after the focus is in place, so that anything recorded from here on comes from
    // closing.
    host.calls.clear();
    // Destroying the frame takes the focus away from the grid inside it. That must not be treated
    // like leaving the notes, because the widgets to copy from are being torn down.
    delete frame;
    frame = nullptr;
    // Lets a copy that was queued during destruction run, so that it would be seen by the check.
    QApplication::processEvents();
    EXPECT_TRUE(host.calls.isEmpty());
}

}  // namespace

namespace {

TEST_F(KeysTest, CopiesOfAGroupStayInsideTheTargetsFields) {
    TframQVD source(nullptr, host);
    THalvexGrid* from = source.NotesFrame()->grdPersonen1;
    // The header counts as a row, so 8 means seven traveller rows against four in the target.
    from->SetRowCount(8);   // more rows than the target has
    for (int r = 1; r < from->RowCount(); ++r)
        for (int c = 0; c < from->ColCount(); ++c)
            from->SetCells(c, r, QStringLiteral("%1/%2").arg(c).arg(r));
    source.NotesFrame()->grdPersonen2->SetCells(3, 2, "9");

    frame->CopyNotesFrom(source.NotesFrame());
    THalvexGrid* to = frame->NotesFrame()->grdPersonen1;
    // The target keeps its header and four rows; rows 5 to 7 of the source are left out instead of
    // making the grid grow.
    EXPECT_EQ(to->RowCount(), 5);
    EXPECT_EQ(to->Cells(2, 4), "2/4");
    EXPECT_EQ(to->Cells(4, 1), "4/1");
    // Column 0 of the source was overwritten with "0/1", so a copy that included it would show up
    // here.
    EXPECT_EQ(to->Cells(0, 1), "1") << "the numbers stay";
    EXPECT_EQ(frame->NotesFrame()->grdPersonen2->Cells(3, 2), "9");

    frame->SetFieldText("DFKDNUMMER", "K1");
    frame->SetFieldText("dfname", "KLEIN");   // names are compared exactly
    // A grid is not a field with a text, so the call must leave its cells alone, as the last check
    // confirms.
    frame->SetFieldText("grdPersonen1", "X");
    EXPECT_EQ(qobject_cast<QLineEdit*>(W("DFKDNUMMER"))->text(), "K1");
    EXPECT_EQ(qobject_cast<QLineEdit*>(W("dfName"))->text(), "");
    EXPECT_EQ(to->Cells(2, 4), "2/4");
}

}  // namespace

namespace {

TEST_F(KeysTest, OnALowWindowTheFieldAnArrowKeyMovesToComesIntoSight) {
    // Lower than the mask: the mask scrolls, here to its end, where the travellers are.
    window->resize(1000, 320);
    QApplication::processEvents();
    QScrollArea* mask = nullptr;
    for (QWidget* w = W("dfCommand"); w && !mask; w = w->parentWidget())
        mask = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(mask);
    mask->verticalScrollBar()->setValue(mask->verticalScrollBar()->maximum());
    QApplication::processEvents();

    // Up from the first traveller runs through the services to the command line.
    ClickCell(G("grdPersonen1"), 1, 1);
    for (int i = 0; i < 9 && FocusName() != "dfCommand"; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    ASSERT_EQ(FocusName(), "dfCommand");
    QWidget* command = W("dfCommand");
    EXPECT_TRUE(mask->viewport()->rect().contains(QRect(command->mapTo(mask->viewport(), QPoint()), command->size())));
}

}  // namespace
