/*
 * Checks how the starter turns texts into decisions: the contents of a version file, the
 * parameters passed on to the client, the update address and the stall time. Version texts pass
 * through FirstTwoLines and then VersionValue, which looks a name up in the resulting list. The
 * two settings tests work on an ini path in a temporary folder, first without the file and then
 * with values written through IniFile, so the defaults have to be checked before the first write.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <ostream>

#include "platform/ini_file.h"
#include "starter/client_command_line.h"
#include "starter/starter_settings.h"
#include "starter/version_list.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// An empty kvxde or kvxstarter stands for a missing line as well as for a line with nothing after
// the "=", because VersionValue gives an empty text for both.
struct VersionCase {
    const char* what;
    const char* text;
    const char* kvxde;
    const char* kvxstarter;
};

TEST(VersionFile, FirstTwoLinesAndLookUp) {
    const VersionCase cases[] = {
        {"LF line ends", "KVXDE=3.0.0.19\nKVXstarter=1.0.0.73\n", "3.0.0.19", "1.0.0.73"},
        {"CR LF keeps the carriage return", "KVXDE=3.0.0.19\r\nKVXstarter=1.0.0.73\r\n", "3.0.0.19\r", "1.0.0.73\r"},
        {"other order", "KVXstarter=1.0.0.73\nKVXDE=3.0.0.19\n", "3.0.0.19", "1.0.0.73"},
        {"names in other case", "kvxde=3.0.0.19\nKVXSTARTER=1.0.0.73\n", "3.0.0.19", "1.0.0.73"},
        {"third line ignored", "KVXDE=3\nX=1\nKVXstarter=9\n", "3", ""},
        {"first matching line wins", "KVXDE=1\nKVXDE=2\n", "1", ""},
        {"value untrimmed, after the first =", "KVXDE= 3=4 \nKVXstarter=\n", " 3=4 ", ""},
        {"no line feed at all", "KVXDE=3.0.0.19", "3.0.0.19", ""},
        {"second line without line feed", "a=b\nKVXstarter=7", "", "7"},
        {"no KVXDE line", "KVXstarter=1.0.0.73\n", "", "1.0.0.73"},
        {"an error page", "<html><body>\n<h1>404 Not Found</h1>\n", "", ""},
        {"empty", "", "", ""},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList list = FirstTwoLines(QString::fromLatin1(c.text));
        // Two entries are required even for an empty text or a single line, so the size is checked
        // before a name is looked up.
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(VersionValue(list, QStringLiteral("KVXDE")), QString::fromLatin1(c.kvxde));
        EXPECT_EQ(VersionValue(list, QStringLiteral("KVXstarter")), QString::fromLatin1(c.kvxstarter));
    }
}

struct CommandCase {
    const char* what;
    QStringList args;   // [0] is the program path
    bool starterUpdate;
    QStringList expected;
};

TEST(ClientCommandLine, Table) {
    const QString prog = QStringLiteral("/opt/kvx/kvxstarter.exe");
    // The fixed words come first, then test and log, then the credential parameters in the order
    // given. Test and log have to be a whole argument at index 0 to 3: in {prog, a, b, c, test,
    // log} they stand at 4 and 5 and are dropped. Credential words are searched inside an argument
    // with their case respected, so "xusername=1" is passed on and "username=a;passwort=b" goes
    // once for each word it contains.
    const CommandCase cases[] = {
        {"nothing given", {prog}, false, {"-LoadFromStarter"}},
        {"switches in any case, credentials forwarded", {prog, "Test", "LOG", "username=agent1"}, false,
         {"-LoadFromStarter", "test", "log", "username=agent1"}},
        {"starter update with test and log", {prog, "test", "log"}, true,
         {"-LoadFromStarter", "-StarterUpdate", "test", "log"}},
        {"credential word in capitals is not forwarded", {prog, "USERNAME=agent1", "passwort=geheim"}, false,
         {"-LoadFromStarter", "passwort=geheim"}},
        {"switch only counts up to the third parameter", {prog, "a", "b", "c", "test", "log"}, false,
         {"-LoadFromStarter"}},
        {"switch as third parameter", {prog, "a", "b", "log"}, false, {"-LoadFromStarter", "log"}},
        {"a parameter with two words goes twice", {prog, "username=a;passwort=b"}, false,
         {"-LoadFromStarter", "username=a;passwort=b", "username=a;passwort=b"}},
        {"credentials in their own order, fixed words first", {prog, "expedient=99", "log", "username=u"}, false,
         {"-LoadFromStarter", "log", "expedient=99", "username=u"}},
        {"the program path counts as well", {"TEST", "xusername=1"}, false,
         {"-LoadFromStarter", "test", "xusername=1"}},
        {"a switch that only contains the word", {prog, "testing", "-log"}, false, {"-LoadFromStarter"}},
        {"a value with blanks stays one parameter", {prog, "username=Anna Berg"}, false,
         {"-LoadFromStarter", "username=Anna Berg"}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClientParameters(c.args, c.starterUpdate), c.expected);
    }
}

TEST(UpdateBase, BuildSettingOverriddenBesideTheStarter) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("kvxstarter.ini"));
    // No settings file: the build's address, which ends in "/".
    const QString built = ConfiguredUpdateBase(ini);
    // Without its last character the build setting is a prefix of the result whether or not it
    // ends in a slash itself.
    EXPECT_TRUE(built.startsWith(QStringLiteral(HALVEX_UPDATE_BASE).chopped(1)));
    EXPECT_TRUE(built.endsWith(u'/'));

    IniFile file(ini);
    file.WriteString(QStringLiteral("Update"), QStringLiteral("BaseURL"), QStringLiteral("http://127.0.0.1:9/upd"));
    // The stored address lacks the closing slash and gains it on reading, which is what lets
    // UpdateBaseURL append "test/" directly.
    EXPECT_EQ(ConfiguredUpdateBase(ini), QStringLiteral("http://127.0.0.1:9/upd/"));
    EXPECT_EQ(UpdateBaseURL(ConfiguredUpdateBase(ini), false), QStringLiteral("http://127.0.0.1:9/upd/"));
    EXPECT_EQ(UpdateBaseURL(ConfiguredUpdateBase(ini), true), QStringLiteral("http://127.0.0.1:9/upd/test/"));
}

TEST(StallSeconds, ReadBesideTheStarterWith120ByDefault) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("kvxstarter.ini"));
    EXPECT_EQ(ConfiguredStallSeconds(ini), 120);   // no settings file
    struct Case { const char* value; int seconds; };
    // Numbers above zero are taken as they stand; zero, a negative number and a word give 120.
    const Case cases[] = {{"5", 5}, {"300", 300}, {"0", 120}, {"-3", 120}, {"bald", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        IniFile file(ini);
        file.WriteString(QStringLiteral("Update"), QStringLiteral("StallSeconds"), QString::fromLatin1(c.value));
        // Read while the IniFile above is still in scope, so a written value has to be visible to
        // another reader before that object is destroyed.
        EXPECT_EQ(ConfiguredStallSeconds(ini), c.seconds);
    }
}

}  // namespace
