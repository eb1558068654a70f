// halvex-update-folder: writes an update server's folder for the demo: "version.txt" and the
// archives "KVXDE.zip", "Skins.zip" and "KVXstarter.zip", each signed under its name with its ".sig".
//
//   halvex-update-folder --key-seed HEX64 --print-public-key
//   halvex-update-folder --out DIR --key-seed HEX64 --client FILE --starter FILE [--skins DIR]
//                        [--add FILE]... [--client-version V] [--starter-version V]
//
// A version given here is stamped into the packed copy of the program, so that the starter sees a
// newer program on the server; without one the files' own versions are used.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/version_block.h"
#include "standin/update_files.h"

namespace {

// Prints the message to stderr and returns 1, so that main can report an error and end with exit
// code 1 in a single return statement.
int fail(const QString& text) {
    std::fprintf(stderr, "halvex-update-folder: %s\n", text.toLocal8Bit().constData());
    return 1;
}

// Callers have to test ok rather than the result: an empty file also gives empty bytes, but with
// ok set to true.
QByteArray readAll(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// The program's bytes with FileVersion and ProductVersion set to version (when given).
bool stampedCopy(const QString& source, const QString& version, const QString& scratch, QByteArray* out,
                 QString* usedVersion) {
    // Stamping works on a copy at scratch, so the source file itself is never changed. Without a
    // version the source is read directly and scratch stays unused.
    if (!version.isEmpty()) {
        // QFile::copy refuses to overwrite an existing file, so whatever lies at scratch has to go
        // first.
        QFile::remove(scratch);
        if (!QFile::copy(source, scratch))
            return false;
        QStringList lines = ReadVersionBlock(scratch).split(u'\n');
        for (QString& line : lines)
            if (line.startsWith(QLatin1String("FileVersion=")) || line.startsWith(QLatin1String("ProductVersion=")))
                line = line.section(u'=', 0, 0) + u'=' + version;
        if (!WriteVersionBlock(scratch, lines.join(u'\n')))
            return false;
    }
    // Bytes and version are taken from the same file, the stamped copy or the source, so the
    // version text written later agrees with the packed program. A program whose FileVersion reads
    // as empty counts as a failure.
    bool ok = false;
    *out = readAll(version.isEmpty() ? source : scratch, &ok);
    *usedVersion = ReadVersionValue(version.isEmpty() ? source : scratch, QStringLiteral("FileVersion"));
    return ok && !usedVersion->isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString out, seedHex, client, starter, skins, clientVersion, starterVersion;
    QStringList extra;
    bool printKey = false;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option as its value and moves i onto it, so the loop's ++i
        // steps past both. An option standing last has no value and gives false.
        auto next = [&](QString& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        // Receives the value of --add, which may be repeated; each one becomes a further file in
        // the client's archive.
        QString value;
        bool ok = true;
        if (a == QLatin1String("--out")) ok = next(out);
        else if (a == QLatin1String("--key-seed")) ok = next(seedHex);
        else if (a == QLatin1String("--client")) ok = next(client);
        else if (a == QLatin1String("--starter")) ok = next(starter);
        else if (a == QLatin1String("--skins")) ok = next(skins);
        else if (a == QLatin1String("--client-version")) ok = next(clientVersion);
        else if (a == QLatin1String("--starter-version")) ok = next(starterVersion);
        else if (a == QLatin1String("--add")) { ok = next(value); extra << value; }
        else if (a == QLatin1String("--print-public-key")) printKey = true;
        else ok = false;
        // The reference a was bound before next moved i, so the message names the option and not
        // its value.
        if (!ok)
            return fail(QStringLiteral("unknown or incomplete argument %1").arg(a));
    }

    // 64 hex digits decode to the 32 bytes a seed needs. Any other size, a missing --key-seed
    // included, gives empty keys and ends here, also for --print-public-key.
    const standin::SigningKey key = standin::SigningKeyFromSeed(QByteArray::fromHex(seedHex.toLatin1()));
    if (key.publicKey.isEmpty())
        return fail(QStringLiteral("--key-seed needs 64 hex digits"));
    // Comes before the check for --out, --client and --starter, so the seed alone is enough to
    // print the key, and nothing is written.
    if (printKey) {
        std::printf("%s\n", key.publicKey.toHex().constData());
        return 0;
    }
    if (out.isEmpty() || client.isEmpty() || starter.isEmpty())
        return fail(QStringLiteral("--out, --client and --starter are needed"));

    // Holds the stamped copies, "c" for the client and "s" for the starter; the folder is removed
    // when main returns.
    QTemporaryDir scratch;
    QByteArray clientBytes, starterBytes;
    QString clientUsed, starterUsed;
    if (!stampedCopy(client, clientVersion, scratch.filePath(QStringLiteral("c")), &clientBytes, &clientUsed))
        return fail(QStringLiteral("cannot read or stamp %1").arg(client));
    if (!stampedCopy(starter, starterVersion, scratch.filePath(QStringLiteral("s")), &starterBytes, &starterUsed))
        return fail(QStringLiteral("cannot read or stamp %1").arg(starter));

    // The program is stored under this fixed name whatever the file given with --client is called,
    // and with an executable mode.
    QList<standin::ZipEntry> clientEntries{{QStringLiteral("halvex.exe"), clientBytes, 0755u, false}};
    for (const QString& file : extra) {
        bool ok = false;
        const QByteArray data = readAll(file, &ok);
        if (!ok)
            return fail(QStringLiteral("cannot read %1").arg(file));
        // Only the bare file name is kept: "/data/docs/readme.txt" is stored as "readme.txt" at
        // the top of the archive.
        clientEntries.append({QFileInfo(file).fileName(), data, 0644u, false});
    }
    QList<standin::ZipEntry> skinEntries;
    if (!skins.isEmpty()) {
        // Subfolders are walked too and survive in the entry names: with --skins /a/skins, the
        // file /a/skins/blue/x.qss is stored as "blue/x.qss".
        QDirIterator it(skins, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            bool ok = false;
            const QByteArray data = readAll(file, &ok);
            if (!ok)
                return fail(QStringLiteral("cannot read %1").arg(file));
            skinEntries.append({QDir(skins).relativeFilePath(file), data, 0644u, false});
        }
    }
    const QList<standin::ZipEntry> starterEntries{{QStringLiteral("KVXstarter.exe"), starterBytes, 0755u, false}};

    // All three archives are built in memory before the first write, so a failure here leaves the
    // output folder untouched. Without --skins the second one is an archive without entries, which
    // still has 22 bytes, so an empty result below can only mean failure.
    const QByteArray clientZip = standin::MakeZip(clientEntries);
    const QByteArray skinsZip = standin::MakeZip(skinEntries);
    const QByteArray starterZip = standin::MakeZip(starterEntries);
    if (clientZip.isEmpty() || skinsZip.isEmpty() || starterZip.isEmpty())
        return fail(QStringLiteral("cannot build the archives"));
    // The names given here are part of what is signed, so renaming a file means signing it again.
    // The chain stops at the first failure; files written before it stay in the folder.
    if (!standin::WriteSignedUpdateFile(out, QStringLiteral("version.txt"),
                                        standin::VersionFileText(clientUsed, starterUsed), key) ||
        !standin::WriteSignedUpdateFile(out, QStringLiteral("KVXDE.zip"), clientZip, key) ||
        !standin::WriteSignedUpdateFile(out, QStringLiteral("Skins.zip"), skinsZip, key) ||
        !standin::WriteSignedUpdateFile(out, QStringLiteral("KVXstarter.zip"), starterZip, key))
        return fail(QStringLiteral("cannot write into %1").arg(out));
    std::printf("update folder %s: KVXDE=%s KVXstarter=%s\n", out.toLocal8Bit().constData(),
                clientUsed.toLocal8Bit().constData(), starterUsed.toLocal8Bit().constData());
    return 0;
}
