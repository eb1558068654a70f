#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace {

struct Case {
    const char* name;
    QStringList args;
    bool test, log, fromStarter, starterUpdate;
    const char* user;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLineTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, Switches) {
    const Case& c = GetParam();
    const TCommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.TestMode, c.test);
    EXPECT_EQ(cl.LogMode, c.log);
    EXPECT_EQ(cl.FromStarter, c.fromStarter);
    EXPECT_EQ(cl.StarterUpdate, c.starterUpdate);
    EXPECT_EQ(cl.Username, QString::fromUtf8(c.user));
}

const QString kExe = QStringLiteral("/opt/halvex/halvex.exe");

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTable,
    ::testing::Values(
        Case{"starter_test_log", {kExe, "-LoadFromStarter", "test", "log"}, true, true, true, false, ""},
        Case{"test_in_capitals_at_3", {kExe, "-LoadFromStarter", "x", "TEST"}, true, false, true, false, ""},
        Case{"test_at_4_not_seen", {kExe, "-LoadFromStarter", "x", "y", "test"}, false, false, true, false, ""},
        // After a starter update "log" stands at parameter 4 and still counts.
        Case{"starter_update_moves_log", {kExe, "-LoadFromStarter", "-StarterUpdate", "test", "log"},
             true, true, true, true, ""},
        Case{"starter_switch_case_counts", {kExe, "-loadfromstarter"}, false, false, false, false, ""},
        Case{"update_switch_case_counts", {kExe, "-LoadFromStarter", "-starterupdate"}, false, false, true, false, ""},
        Case{"user_in_capitals_keeps_value_case", {kExe, "-LoadFromStarter", "USERNAME=MaxMuster"},
             false, false, true, false, "MaxMuster"},
        Case{"value_keeps_equals_sign", {kExe, "-LoadFromStarter", "username=a=b"}, false, false, true, false, "a=b"},
        Case{"last_credential_wins", {kExe, "-LoadFromStarter", "username=erst", "username=zweit"},
             false, false, true, false, "zweit"},
        Case{"no_parameters", {kExe}, false, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, OnlyAPlainStarterStartOpensTheLoginDialogFirst) {
    const struct {
        QStringList args;
        bool first;
    } cases[] = {
        {{kExe, "-LoadFromStarter"}, true},
        {{kExe, "-LoadFromStarter", "test"}, true},
        {{kExe}, false},                                          // refused: not from the starter
        {{kExe, "-LoadFromStarter", "-StarterUpdate"}, false},   // the swap may report first
        {{kExe, "-LoadFromStarter", "test", "log"}, false},      // the log window comes first
        {{kExe, "-LoadFromStarter", "username=a", "passwort=b"}, false},
        {{kExe, "-LoadFromStarter", "-Embedding"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpensLoginDialogFirst(ParseCommandLine(c.args)), c.first) << c.args.join(' ').toStdString();
}

TEST(CommandLine, CredentialsAndAutomationSwitch) {
    const TCommandLine cl = ParseCommandLine(
        {kExe, "-LoadFromStarter", "passwort=Geh=eim", "expedient=Ex1", "/Automation"});
    EXPECT_EQ(cl.Passwort, QStringLiteral("Geh=eim"));
    EXPECT_EQ(cl.Expedient, QStringLiteral("Ex1"));
    EXPECT_TRUE(cl.Automation);
    EXPECT_TRUE(ParseCommandLine({kExe, "-EMBEDDING"}).Automation);
    EXPECT_FALSE(ParseCommandLine({kExe, "-LoadFromStarter"}).Automation);
}

}  // namespace
