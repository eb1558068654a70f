// The saved-query files in a data folder of their own, without a window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include "platform/errors.h"
#include "shell/saved_queries.h"
#include "support/query_files.h"

namespace {

class SavedQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        userDir = dir.filePath(QStringLiteral("Sundrel")) + QLatin1Char('/');
    }

    void Write(const QString& path, const QByteArray& bytes) const { ASSERT_TRUE(WriteFileBytes(path, bytes)); }
    // Every file below the temporary folder, relative to it.
    QStringList AllFiles() const
    {
        QStringList files;
        const QDir root(dir.path());
        std::function<void(const QString&)> walk = [&](const QString& path) {
            for (const QFileInfo& info :
                 QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
                if (info.isDir())
                    walk(info.filePath());
                else
                    files << root.relativeFilePath(info.filePath());
            }
        };
        walk(dir.path());
        return files;
    }

    QTemporaryDir dir;
    QString userDir;
};

TEST_F(SavedQueries, SaveWritesTheTextAloneIntoTheFolderOfItsKind)
{
    // Windows-1252 bytes, no byte-order mark, no final line break, no extension added.
    const QString text = QStringLiteral("<search typ=\"pauschal\" epc=\"2\" ><hotel htn=\"Caf\u00e9 \u20ac\" />");
    SaveRequest(userDir, text, QStringLiteral("Mallorca Juni"), kSearchQueryKind);
    SaveRequest(userDir, QStringLiteral("<operator/>"), QStringLiteral("Buchung 1"), kBookingQueryKind);
    EXPECT_EQ(FileBytes(userDir + "KVX/Mallorca Juni"),
              QByteArray("<search typ=\"pauschal\" epc=\"2\" ><hotel htn=\"Caf\xe9 \x80\" />"));
    EXPECT_EQ(FileBytes(userDir + "QVD/Buchung 1"), QByteArray("<operator/>"));

    // Saving under the same name replaces the file; an empty name writes nothing.
    SaveRequest(userDir, QStringLiteral("neu"), QStringLiteral("Mallorca Juni"), kSearchQueryKind);
    SaveRequest(userDir, QStringLiteral("leer"), QString(), kSearchQueryKind);
    EXPECT_EQ(FileBytes(userDir + "KVX/Mallorca Juni"), QByteArray("neu"));
    EXPECT_EQ(AllFiles(), QStringList({"Sundrel/KVX/Mallorca Juni", "Sundrel/QVD/Buchung 1"}));
}

TEST_F(SavedQueries, UnknownKindsAndFoldersThatCannotBeMadeRaise)
{
    for (int kind : {-1, 2}) {
        try {
            SaveRequest(userDir, QStringLiteral("x"), QStringLiteral("a"), kind);
            ADD_FAILURE() << "kind " << kind << " was saved";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Fehler: Unbekanntes Request-Format, Speichern nicht möglich!"));
        }
    }
    // The data folder is a file: its query folder cannot be made.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    Write(blocked, "x");
    try {
        SaveRequest(blocked + "/", QStringLiteral("x"), QStringLiteral("a"), kBookingQueryKind);
        ADD_FAILURE() << "saved below a file";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kann Verzeichnis \r\n%1/QVD/\r\nzum Speichern des Requests "
                                              "nicht anlegen! Vielleicht fehlen Ihnen die notwendigen Rechte?")
                                   .arg(blocked));
    }
    EXPECT_THROW(RenameRequest(blocked + "/", QStringLiteral("a"), QStringLiteral("b"), kSearchQueryKind),
                 PlatformError);
}

TEST_F(SavedQueries, RefusedNamesTouchNothingOutsideTheFolder)
{
    Write(userDir + "KVX/gespeichert", "alt");
    Write(userDir + "outside", "draussen");
    Write(userDir + "KVX/.versteckt", "versteckt");
    const QStringList before = AllFiles();
    const QString refused[] = {QStringLiteral("."),          QStringLiteral(".."),
                               QStringLiteral("../outside"), QStringLiteral("a/b"),
                               QStringLiteral(".versteckt"), QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
                               QStringLiteral("/tmp/abs")};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(IsAcceptedQueryName(name));
        try {
            SaveRequest(userDir, QStringLiteral("neu"), name, kSearchQueryKind);
            ADD_FAILURE() << "saved";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(userDir + "KVX/" + name));
        }
        EXPECT_EQ(RenameRequest(userDir, QStringLiteral("gespeichert"), name, kSearchQueryKind),
                  QStringLiteral("Fehler: Kann Request-Datei nicht umbenennen!"));
        EXPECT_EQ(RenameRequest(userDir, name, QStringLiteral("neu"), kSearchQueryKind),
                  QStringLiteral("Fehler: Kann Request-Datei nicht umbenennen!"));
        EXPECT_EQ(DeleteRequest(userDir, name, kSearchQueryKind),
                  QStringLiteral("Die Abfrage %1 konnte nicht gelöscht werden!").arg(name));
        EXPECT_EQ(AllFiles(), before);
    }
    EXPECT_EQ(FileBytes(userDir + "outside"), QByteArray("draussen"));
    for (const QString& name : {QStringLiteral("a.b"), QStringLiteral("Reise ..\\2"), QStringLiteral("ä")})
        EXPECT_TRUE(IsAcceptedQueryName(name)) << name.toStdString();
}

TEST_F(SavedQueries, RenameMovesTheFileAndNeverOntoAnExistingName)
{
    Write(userDir + "QVD/alt", "A");
    Write(userDir + "QVD/besetzt", "B");
    EXPECT_EQ(RenameRequest(userDir, QStringLiteral("alt"), QStringLiteral("besetzt"), kBookingQueryKind),
              QStringLiteral("Fehler: Kann Request-Datei nicht umbenennen!"));
    EXPECT_EQ(FileBytes(userDir + "QVD/alt"), QByteArray("A"));
    EXPECT_EQ(FileBytes(userDir + "QVD/besetzt"), QByteArray("B"));

    EXPECT_EQ(RenameRequest(userDir, QStringLiteral("alt"), QStringLiteral("neu"), kBookingQueryKind), QString());
    EXPECT_EQ(FileBytes(userDir + "QVD/neu"), QByteArray("A"));
    EXPECT_FALSE(QFile::exists(userDir + "QVD/alt"));
    // A file that is not there cannot be renamed; an unsaved name renames nothing.
    EXPECT_EQ(RenameRequest(userDir, QStringLiteral("alt"), QStringLiteral("x"), kBookingQueryKind),
              QStringLiteral("Fehler: Kann Request-Datei nicht umbenennen!"));
    EXPECT_EQ(RenameRequest(userDir, QString(), QStringLiteral("x"), kBookingQueryKind), QString());
    EXPECT_EQ(AllFiles(), QStringList({"Sundrel/QVD/besetzt", "Sundrel/QVD/neu"}));
}

TEST_F(SavedQueries, DeleteRemovesOnlyItsFile)
{
    Write(userDir + "KVX/weg", "1");
    Write(userDir + "QVD/weg", "2");
    EXPECT_EQ(DeleteRequest(userDir, QStringLiteral("weg"), kSearchQueryKind), QString());
    EXPECT_EQ(DeleteRequest(userDir, QStringLiteral("weg"), kSearchQueryKind),
              QStringLiteral("Die Abfrage weg konnte nicht gelöscht werden!"));
    EXPECT_EQ(AllFiles(), QStringList({"Sundrel/QVD/weg"}));
}

TEST_F(SavedQueries, TheListShowsTheFilesByNameAndReadsThemBack)
{
    const QString folder = RequestListFolder(userDir, kSearchQueryKind);
    EXPECT_EQ(folder, userDir + "KVX");
    EXPECT_EQ(RequestListFolder(userDir, kBookingQueryKind), userDir + "QVD");
    EXPECT_EQ(RequestListFolder(userDir, 7), userDir + "KVX");
    Write(folder + "/zypern", "z");
    Write(folder + "/Mallorca", "<search htn=\"\xe9\x80\"/>");
    Write(folder + "/ibiza.txt", "i");
    Write(folder + "/.hidden", "h");
    QDir().mkpath(folder + "/Unterordner");
    EXPECT_EQ(RequestNames(folder), QStringList({"ibiza.txt", "Mallorca", "zypern"}));
    EXPECT_EQ(RequestNames(folder, QStringLiteral("*.txt;z*")), QStringList({"ibiza.txt", "zypern"}));
    EXPECT_EQ(RequestNames(userDir + "QVD"), QStringList());

    EXPECT_EQ(ReadRequest(folder, QStringLiteral("Mallorca")), QStringLiteral("<search htn=\"\u00e9\u20ac\"/>"));
    EXPECT_THROW(ReadRequest(folder, QStringLiteral("fehlt")), PlatformError);
    EXPECT_THROW(ReadRequest(folder, QStringLiteral("../KVX/zypern")), PlatformError);
}

}  // namespace
