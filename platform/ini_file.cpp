#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QFile>

#include <cctype>

#include "platform/atomic_file.h"
#include "platform/checked_read.h"
#include "platform/lock_file.h"
#include "platform/text_codec.h"

namespace {

QString g_programFilePathOverride;

// A client holds the lock for the moment of one read and write; one that keeps it longer is stuck.
constexpr int kLockWaitMs = 10000;

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool representableKey(const QString& key) {
    const QString k = key.trimmed();
    return !k.isEmpty() && !k.contains(u'=') && !k.contains(u'\r') && !k.contains(u'\n') &&
           !k.startsWith(u'[') && !k.startsWith(u';');
}

bool representableSection(const QString& section) {
    const QString s = section.trimmed();
    return !s.contains(u']') && !s.contains(u'\r') && !s.contains(u'\n');
}

// StrToIntDef: optional sign, then decimal digits, or hex after "$" or "0x".
bool parseInteger(const QString& text, int& out) {
    QString t = text;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        const bool digit = base == 10 ? c.isDigit() && c.unicode() < 0x80
                                      : (c.unicode() < 0x80 && std::isxdigit(c.toLatin1()));
        if (!digit)
            return false;
    }
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (base == 16) {
        // Hex covers the full 32 bits, as the Delphi conversion does ($FFFFFFFF is -1).
        if (magnitude > 0xFFFFFFFFull)
            return false;
        const auto bits = static_cast<qint32>(static_cast<quint32>(magnitude));
        out = negative ? -bits : bits;
        return true;
    }
    const qlonglong value = negative ? -static_cast<qlonglong>(magnitude) : static_cast<qlonglong>(magnitude);
    if (magnitude > 0x80000000ull || value > 0x7FFFFFFFll || value < -0x80000000ll)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path) {
    if (const std::optional<QByteArray> bytes = ReadCheckedFile(path, TFileKind::Settings))
        FromBytes(*bytes);
}

const IniFile::Section* IniFile::find(const QString& section) const {
    for (const Section& s : m_sections)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::find(const QString& section) {
    return const_cast<Section*>(static_cast<const IniFile*>(this)->find(section));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.isKey && sameName(e.key, key))
                return e.value;
    return def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    int value = 0;
    return parseInteger(ReadString(section, key), value) ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (!representableKey(key) || !representableSection(section))
        return;
    const QString k = key.trimmed();
    Section* s = find(section);
    if (!s) {
        m_sections.push_back(Section{section.trimmed(), {}});
        s = &m_sections.back();
    }
    for (Entry& e : s->entries) {
        if (e.isKey && sameName(e.key, k)) {
            e.value = unquoted(value.trimmed());
            e.rawLine = e.key + u'=' + value;
            changed();
            return;
        }
    }
    // New keys go after the last key of the section, before any blank lines that separate it from
    // the next one.
    auto pos = s->entries.end();
    while (pos != s->entries.begin() && !(pos - 1)->isKey && (pos - 1)->rawLine.trimmed().isEmpty())
        --pos;
    s->entries.insert(pos, Entry{k, unquoted(value.trimmed()), k + u'=' + value, true});
    changed();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString& section) const {
    return !ReadSection(section).isEmpty();
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.isKey && sameName(e.key, key))
                return true;
    return false;
}

QStringList IniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.isKey)
                keys << e.key;
    return keys;
}

QStringList IniFile::ReadSections() const {
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

void IniFile::EraseSection(const QString& section) {
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
    if (m_sections.size() != before)
        changed();
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    Section* s = find(section);
    if (!s)
        return;
    const auto removed = std::erase_if(s->entries, [&](const Entry& e) { return e.isKey && sameName(e.key, key); });
    if (removed)
        changed();
}

void IniFile::changed() {
    m_changed = true;
    if (!m_path.isEmpty() && m_writeAtOnce)
        UpdateFile();
}

bool IniFile::UpdateFile() const {
    return !m_path.isEmpty() && WriteFileAtomically(m_path, ToBytes());
}

void IniFile::Edit(const QString& path, const std::function<void(IniFile&)>& edit) {
    FileLock lock(FileBehindLinks(path) + QStringLiteral(".lock"));
    if (lock.Acquire(kLockWaitMs) == FileLock::Result::Busy)
        throw EFileWriteError(path);
    IniFile ini(path);
    ini.m_writeAtOnce = false;
    edit(ini);
    if (ini.m_changed && !ini.UpdateFile())
        throw EFileWriteError(path);
}

QByteArray IniFile::ToBytes() const {
    QString text;
    auto line = [&text](const QString& l) {
        text += l;
        text += QLatin1String("\r\n");
    };
    for (const QString& l : m_preamble)
        line(l);
    for (const Section& s : m_sections) {
        line(u'[' + s.name + u']');
        for (const Entry& e : s.entries)
            line(e.rawLine);
    }
    return ::ToWire(text);
}

void IniFile::FromBytes(const QByteArray& bytes) {
    m_sections.clear();
    m_preamble.clear();
    QStringList lines = FromWire(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();   // the line end of the last line opens no further line
    for (QString l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
        const QString t = l.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            m_sections.push_back(Section{name, {}});
            continue;
        }
        if (m_sections.empty()) {
            m_preamble.push_back(l);
            continue;
        }
        Entry e;
        e.rawLine = l;
        const qsizetype eq = l.indexOf(u'=');
        if (eq > 0 && !t.startsWith(u';')) {
            e.key = l.left(eq).trimmed();
            e.value = unquoted(l.mid(eq + 1).trimmed());
            e.isKey = !e.key.isEmpty();
        }
        m_sections.back().entries.push_back(std::move(e));
    }
}

QString ProgramFilePath() {
    if (!g_programFilePathOverride.isEmpty())
        return g_programFilePathOverride;
    return QCoreApplication::applicationFilePath();
}

void SetProgramFilePathForTests(const QString& path) {
    g_programFilePathOverride = path;
}

QString ProgramIniPath() {
    const QString program = ProgramFilePath();
    const qsizetype slash = program.lastIndexOf(u'/');
    const qsizetype dot = program.lastIndexOf(u'.');
    const QString stem = dot > slash + 1 ? program.left(dot) : program;
    return stem + QStringLiteral(".ini");
}
