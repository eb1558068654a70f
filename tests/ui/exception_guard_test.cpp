/*
 * Throws inside Guarded, or hands an exception to HandleException, and checks who reports the
 * message: the display installed with SetExceptionDisplay or the standard error box recorded by
 * MessageBox. The display and the recorded boxes outlive a single test, so the fixture resets
 * them. Guarded turns an exception into a false result, and a body that returns normally gives
 * true.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QApplication>

#include "platform/errors.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class ExceptionGuardTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::ClearShown(); }
    // The displays installed below capture locals of the test body by reference, so none may stay
    // installed once that body has returned.
    void TearDown() override {
        SetExceptionDisplay({});
        MessageBox::ClearShown();
    }
};

TEST_F(ExceptionGuardTest, EveryKindOfExceptionReachesTheInstalledDisplay) {
    QStringList seen;
    SetExceptionDisplay([&](const std::exception_ptr& e) { seen << ExceptionMessage(e); });

    struct Case { std::function<void()> body; bool ok; QString message; };
    // The thrown int carries no text, so a fixed message stands in for it. Messages arrive here
    // without the full stop that the standard box adds.
    const Case cases[] = {
        {[] {}, true, {}},
        {[] { throw PlatformError(QStringLiteral("Bitte Datum angeben")); }, false, "Bitte Datum angeben"},
        {[] { throw EConvertError(QStringLiteral("'x' ist kein gültiger Integerwert")); }, false,
         QStringLiteral("'x' ist kein gültiger Integerwert")},
        {[] { throw std::runtime_error("kaputt"); }, false, "kaputt"},
        {[] { throw 42; }, false, "Unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(Guarded(c.body), c.ok);
        EXPECT_EQ(seen, c.ok ? QStringList{} : QStringList{c.message});
    }
    EXPECT_TRUE(MessageBox::ShownBoxes().isEmpty());   // the installed display replaced the box
}

TEST_F(ExceptionGuardTest, WithoutADisplayTheStandardErrorBoxShowsTheMessage) {
    EXPECT_FALSE(Guarded([] { throw PlatformError(QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar")); }));
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes()[0].kind, MessageBox::Error);
    EXPECT_EQ(MessageBox::ShownBoxes()[0].text, QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar."));
    EXPECT_EQ(MessageBox::ShownBoxes()[0].caption, QApplication::applicationDisplayName());
}

TEST_F(ExceptionGuardTest, ADisplayThatFailsFallsBackToTheStandardBoxWithTheOriginalError) {
    // The display's own "Anzeige kaputt" is not shown and does not leave Guarded, which still
    // returns false.
    SetExceptionDisplay([](const std::exception_ptr&) { throw std::runtime_error("Anzeige kaputt"); });
    EXPECT_FALSE(Guarded([] { throw PlatformError(QStringLiteral("Ursprung")); }));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Ursprung.")});
}

TEST_F(ExceptionGuardTest, EmptyDisplayRestoresTheStandardOne) {
    int calls = 0;
    SetExceptionDisplay([&](const std::exception_ptr&) { ++calls; });
    // Message "a" goes to the counting display and "b" to the box, hence one call and the single
    // text "b.".
    HandleException(std::make_exception_ptr(PlatformError("a")));
    SetExceptionDisplay({});
    HandleException(std::make_exception_ptr(PlatformError("b")));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"b."});
}

}  // namespace
