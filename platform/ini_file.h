#pragma once
// INI files with the semantics of the Windows profile functions: sections and keys compare without
// regard to case, values are raw text after the first '=', the order of sections and keys is kept
// and a rewritten key keeps its place. The file is Windows-1252 text.
//
// Reading trims the blanks around names and values and drops one pair of matching quotes around a
// value, as GetPrivateProfileString does. A section "exists" when it holds at least one key.
// A key name that the file cannot hold (empty, containing '=' or a line break, starting with '[' or
// ';') is not written: it would turn into another key or section when the file is read again.
// Files are written with CR LF line ends; reading accepts LF too.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class IniFile {
public:
    IniFile() = default;
    // Reads the file if it exists; a missing or unreadable file is an empty INI. A path that is no
    // regular file, or a file past the size of a settings file, raises PlatformError naming it.
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }

    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    // The value read as an integer (decimal, or hex with "0x"/"$"); anything else gives def.
    int ReadInteger(const QString& section, const QString& key, int def = 0) const;
    // An integer value != 0 is true; a value that is no integer gives def.
    bool ReadBool(const QString& section, const QString& key, bool def = false) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;   // key names in file order
    QStringList ReadSections() const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Like the Windows profile functions, every Write*, EraseSection and DeleteKey changes the file
    // on disk at once when the object has a path, and what fails is not told. UpdateFile writes it
    // again (atomic_file.h: a failed write leaves the old file whole); false when it cannot.
    bool UpdateFile() const;

    // A change of the file at path that no other client's change can come between: under the lock
    // of the file (FileLock on "<file>.lock" beside it), the file is read afresh, edit changes it in
    // memory and it is written back whole before the lock goes; a file edit leaves unchanged is not
    // written. Raises EFileWriteError naming the file when it cannot be written (it is then as it
    // was) or another client keeps it locked; without a lock file (a folder that cannot be written)
    // the write is still tried.
    static void Edit(const QString& path, const std::function<void(IniFile&)>& edit);
    // Text of the whole file as it would be written.
    QByteArray ToBytes() const;
    void FromBytes(const QByteArray& bytes);

private:
    // A key line keeps the line as read until the key is rewritten; other lines (comments, blank
    // lines, lines without '=') are kept as they are.
    struct Entry { QString key; QString value; QString rawLine; bool isKey = false; };
    struct Section { QString name; std::vector<Entry> entries; };
    const Section* find(const QString& section) const;
    Section* find(const QString& section);
    void changed();

    QString m_path;
    bool m_writeAtOnce = true;
    bool m_changed = false;
    std::vector<Section> m_sections;
    std::vector<QString> m_preamble;   // lines before the first section, kept as they are
};

// The path of the running program with its extension replaced by ".ini" ("halvex.exe" -> "halvex.ini").
QString ProgramIniPath();
// The running program's file (QCoreApplication::applicationFilePath, overridable for tests).
QString ProgramFilePath();
void SetProgramFilePathForTests(const QString& path);
