// The login dialog's rules without a window.
#include <gtest/gtest.h>

#include "shell/login_rules.h"

namespace {

// Exercises the login decisions as plain function calls, comparing the control, box and text of
// the decision that comes back. The first test runs a table of typed inputs, the second combines
// typed values, a service answer and a stored user record, and the third compares pairs of names.
// No window is created and no state passes between the tests.
TEST(LoginRules, CheckRefusesTheFirstBrokenRule)
{
    struct Case {
        TLoginInput typed;
        const char* control;
        const char* box;
        const char* text;
    };
    // Rows with several empty fields fix the order of the checks: user, then password, then
    // Expedient. The flag decides the last one: "agent", "pw", "" is refused with true and
    // accepted with false.
    const Case cases[] = {
        {{"", "", "", true}, "UserBox", "", kEmptyUserText},
        {{"", "pw", "", false}, "UserBox", "", kEmptyUserText},
        {{"agent", "", "EXP", true}, "PasswortEdit", "", kEmptyPasswordText},
        {{"agent", "pw", "", true}, "ExpedientBox", kExpedientRequiredBox, kExpedientRequiredText},
        {{"agent", "pw", "", false}, "", "", ""},
        {{"agent", "pw", "EXP", true}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.User.toStdString() + "/" + c.typed.Password.toStdString() + "/" +
                     c.typed.Expedient.toStdString());
        const TLoginDecision d = CheckLogin(c.typed);
        EXPECT_EQ(d.Refused(), *c.text != '\0');
        EXPECT_EQ(d.Control, QString::fromLatin1(c.control));
        EXPECT_EQ(d.Box, QString::fromUtf8(c.box));
        EXPECT_EQ(d.Text, QString::fromUtf8(c.text));
    }
}

TEST(LoginRules, TheAnswerSignsOnTheServicesNameWithTheTypedValues)
{
    const TLoginInput typed{"agent", "geheim", "EXP", false};
    const TUserManagementRec stored = MakeUserRec(4, "agent", "geheim", "bo", "bopw");

    TVembaList refused(QStringLiteral("usr"));
    refused.AddObject(QStringLiteral("tml"), std::make_unique<TStringObject>(QStringLiteral("T1")));   // no usr entry
    const TLoginDecision no = SignOnFromAnswer(typed, refused, stored);
    EXPECT_TRUE(no.Refused());
    EXPECT_EQ(no.Text, QString::fromUtf8(kLoginRefusedText));
    EXPECT_TRUE(no.Control.isEmpty());
    EXPECT_TRUE(no.Box.isEmpty());

    TVembaList answer(QStringLiteral("usr"));
    // Capitalised unlike the typed "agent", so the check on yes.User.User shows which of the two
    // names is taken over.
    answer.AddObject(QStringLiteral("usr"), std::make_unique<TStringObject>(QStringLiteral("Agent")));
    answer.AddObject(QStringLiteral("tml"), std::make_unique<TStringObject>(QStringLiteral("T1")));
    const TLoginDecision yes = SignOnFromAnswer(typed, answer, stored);
    ASSERT_FALSE(yes.Refused());
    EXPECT_EQ(yes.User.User, QStringLiteral("Agent"));
    EXPECT_EQ(yes.User.Password, QStringLiteral("geheim"));
    EXPECT_EQ(yes.User.Expedient, QStringLiteral("EXP"));
    EXPECT_EQ(yes.User.Tml, QStringLiteral("T1"));
    // Only the stored record carries these two values; neither the typed input nor the answer has
    // them.
    EXPECT_EQ(yes.User.BoUser, QStringLiteral("bo"));
    EXPECT_EQ(yes.User.BoPassword, QStringLiteral("bopw"));
}

TEST(LoginRules, AFilledPasswordStaysOnlyWithItsName)
{
    EXPECT_TRUE(KeepsFilledPassword("user1", "user1"));
    // A name that merely begins with the other does not match, and the next line shows that case
    // counts.
    EXPECT_FALSE(KeepsFilledPassword("user12", "user1"));
    EXPECT_FALSE(KeepsFilledPassword("User1", "user1"));
    EXPECT_FALSE(KeepsFilledPassword("", "user1"));
}

}  // namespace
