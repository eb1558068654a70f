#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "tests/support/file_limits.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QByteArray kSample =
    "; kept as it is\r\n"
    "[Server]\r\n"
    "  vemba = 127.0.0.1:8080  \r\n"
    "Empty=\r\n"
    "quoted=\"  a b  \"\r\n"
    "single='x'\r\n"
    "half=\"x\r\n"
    "eq=a=b\r\n"
    "noeq line\r\n"
    "; a=commented\r\n"
    "[OPTIONS]\n"   // LF alone is read too
    "zipped=0\n"
    "hex=$1F\n"
    "hex2=0X10\n"
    "neg=-5\n"
    "plus=+7\n"
    "bad=12abc\n"
    "word=false\n"
    "big=99999999999\n"
    "max=2147483647\n"
    "over=2147483648\n"
    "allbits=$FFFFFFFF\n"
    "spaced=  42  \n"
    "dup=first\n"
    "dup=second\n"
    "[Leer]\n";

IniFile sample() {
    IniFile ini;
    ini.FromBytes(kSample);
    return ini;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(IniFileRead, Strings) {
    const IniFile ini = sample();
    struct Case { const char* section; const char* key; const char* def; QString expected; };
    const Case cases[] = {
        {"Server", "vemba", "d", "127.0.0.1:8080"},   // blanks around key and value trimmed
        {"SERVER", "VEMBA", "d", "127.0.0.1:8080"},   // names without regard to case
        {" server ", " vemba ", "d", "127.0.0.1:8080"},
        {"Server", "Empty", "d", ""},                 // present but empty: not the default
        {"Server", "missing", "d", "d"},
        {"Nowhere", "vemba", "d", "d"},
        {"Server", "quoted", "d", "  a b  "},         // one pair of quotes dropped, inside kept
        {"Server", "single", "d", "x"},
        {"Server", "half", "d", "\"x"},
        {"Server", "eq", "d", "a=b"},                 // everything after the first '='
        {"Server", "noeq line", "d", "d"},
        {"Server", "; a", "d", "d"},                  // a comment is no key
        {"Options", "dup", "d", "first"},             // the first of two wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
}

TEST(IniFileRead, IntegersAndBooleans) {
    const IniFile ini = sample();
    struct Case { const char* key; int expected; };
    const Case ints[] = {
        {"zipped", 0}, {"hex", 31}, {"hex2", 16}, {"neg", -5}, {"plus", 7}, {"bad", -99}, {"word", -99},
        {"big", -99}, {"max", 2147483647}, {"over", -99}, {"allbits", -1}, {"spaced", 42}, {"missing", -99},
    };
    for (const Case& c : ints)
        EXPECT_EQ(ini.ReadInteger("options", c.key, -99), c.expected) << c.key;
    EXPECT_EQ(ini.ReadInteger("Server", "Empty", 7), 7);

    struct BoolCase { const char* key; bool def; bool expected; };
    const BoolCase bools[] = {
        {"zipped", true, false}, {"hex", false, true}, {"neg", false, true},
        {"word", true, true},    // "false" is no integer: the default
        {"word", false, false},  {"missing", true, true},
    };
    for (const BoolCase& c : bools)
        EXPECT_EQ(ini.ReadBool("Options", c.key, c.def), c.expected) << c.key << " def " << c.def;
}

TEST(IniFileRead, SectionsAndKeyLists) {
    const IniFile ini = sample();
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Server", "OPTIONS", "Leer"}));
    EXPECT_EQ(ini.ReadSection("server"), (QStringList{"vemba", "Empty", "quoted", "single", "half", "eq"}));
    EXPECT_TRUE(ini.SectionExists("options"));
    EXPECT_FALSE(ini.SectionExists("Leer"));   // a section without keys does not count
    EXPECT_FALSE(ini.SectionExists("Nowhere"));
    EXPECT_TRUE(ini.ValueExists("SERVER", "empty"));
    EXPECT_FALSE(ini.ValueExists("Server", "noeq line"));
}

class IniFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("halvex.ini"); }
    void writeRaw(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(IniFileOnDisk, WritesKeepOrderAndGoToDiskAtOnce) {
    writeRaw("; Kopf\n[A]\nx = 1\ny=2\n\n[B]\r\nz=3\r\n");
    IniFile ini(path());

    ini.WriteString("a", "X", "10");   // rewritten in place, the key keeps its spelling
    EXPECT_EQ(IniFile(path()).ReadString("A", "x"), "10");
    ini.WriteString("A", "neu", "n");  // new key at the end of its section, before the blank line
    ini.WriteInteger("C", "k", -4);    // new section at the end
    ini.WriteBool("C", "on", true);
    ini.WriteBool("C", "off", false);
    EXPECT_EQ(fileBytes(path()),
              QByteArray("; Kopf\r\n[A]\r\nx=10\r\ny=2\r\nneu=n\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=-4\r\non=1\r\noff=0\r\n"));

    ini.DeleteKey("a", "Y");
    ini.EraseSection("b");
    EXPECT_EQ(fileBytes(path()), QByteArray("; Kopf\r\n[A]\r\nx=10\r\nneu=n\r\n\r\n[C]\r\nk=-4\r\non=1\r\noff=0\r\n"));

    const IniFile reread(path());
    EXPECT_EQ(reread.ReadSections(), (QStringList{"A", "C"}));
    EXPECT_EQ(reread.ReadSection("A"), (QStringList{"x", "neu"}));
    EXPECT_TRUE(reread.ReadBool("C", "on"));
    EXPECT_FALSE(reread.ReadBool("C", "off", true));
    // Only the settings file itself is left: the temporary file of the atomic write was renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"halvex.ini"});
}

TEST_F(IniFileOnDisk, ValuesAreWindows1252Text) {
    IniFile ini(path());
    ini.WriteString("Benutzer", "User1", QStringLiteral("Jürgen „Schäfer“ 5 €"));
    EXPECT_EQ(fileBytes(path()), QByteArray("[Benutzer]\r\nUser1=J\xfcrgen \x84Sch\xe4" "fer\x93 5 \x80\r\n"));
    EXPECT_EQ(IniFile(path()).ReadString("benutzer", "user1"), QStringLiteral("Jürgen „Schäfer“ 5 €"));
}

TEST_F(IniFileOnDisk, KeysTheFileCannotHoldAreNotWritten) {
    IniFile ini(path());
    ini.WriteString("NVTO1", "TUI", "");
    for (const char* key : {"A=B", "[X]", ";C", "", "  ", "a\nb"})
        ini.WriteString("NVTO1", key, "");
    ini.WriteString("bad]section", "k", "v");
    EXPECT_EQ(fileBytes(path()), QByteArray("[NVTO1]\r\nTUI=\r\n"));
    EXPECT_EQ(IniFile(path()).ReadSection("NVTO1"), QStringList{"TUI"});
}

TEST_F(IniFileOnDisk, MissingFileReadsAsEmptyAndAnUnwritableOneFailsQuietly) {
    const IniFile none(path());
    EXPECT_TRUE(none.ReadSections().isEmpty());
    EXPECT_EQ(none.ReadInteger("GUI", "Skin", 15), 15);
    EXPECT_FALSE(QFile::exists(path()));   // reading creates nothing

    IniFile nowhere(dir.filePath("no/such/folder/halvex.ini"));
    nowhere.WriteString("GUI", "Skin", "3");
    EXPECT_EQ(nowhere.ReadString("GUI", "Skin"), "3");   // kept in memory
    EXPECT_FALSE(nowhere.UpdateFile());
}

// A disk that fills during the write: the old file keeps every byte and the write says it failed.
TEST_F(IniFileOnDisk, AWriteThatFailsPartWayKeepsTheOldFile) {
    writeRaw("[GUI]\r\nSkin=3\r\n");
    const QByteArray before = fileBytes(path());
    IniFile ini(path());
    {
        const FileSizeLimit limit(8);   // files may be read beyond it, not written
        ini.WriteString("Server", "vemba", "127.0.0.1:8080");
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(ini.ReadString("Server", "vemba"), "127.0.0.1:8080");   // kept in memory
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"halvex.ini"});
}

TEST(ProgramIniPath, ReplacesTheExtensionOfTheProgramFile) {
    struct Case { const char* program; const char* ini; };
    const Case cases[] = {
        {"/opt/halvex/halvex.exe", "/opt/halvex/halvex.ini"},
        {"/opt/kvx.d/halvex", "/opt/kvx.d/halvex.ini"},
        {"/opt/a.b.exe", "/opt/a.b.ini"},
    };
    for (const Case& c : cases) {
        SetProgramFilePathForTests(c.program);
        EXPECT_EQ(ProgramIniPath(), QString(c.ini));
    }
    SetProgramFilePathForTests({});
    EXPECT_TRUE(ProgramIniPath().endsWith(".ini"));
    EXPECT_FALSE(ProgramFilePath().isEmpty());
}

}  // namespace
