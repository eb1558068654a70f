#include "xmlclient/vemba_list.h"

#include <algorithm>

#include "platform/errors.h"
#include "xmlclient/string_routines.h"

// ---------------------------------------------------------------------------------------------
// TStringObject

namespace {

// Blocks of freed TStringObjects, reused by the next ones of the same thread.
struct FreeBlocks {
    struct Block {
        Block* next;
    };
    static constexpr int kMaxKept = 8192;
    Block* head = nullptr;
    int count = 0;
    ~FreeBlocks()
    {
        while (head) {
            Block* next = head->next;
            ::operator delete(head);
            head = next;
        }
    }
};

FreeBlocks& StringObjectBlocks()
{
    thread_local FreeBlocks blocks;
    return blocks;
}

}  // namespace

void* TStringObject::operator new(std::size_t size)
{
    static_assert(sizeof(TStringObject) >= sizeof(FreeBlocks::Block));
    if (size == sizeof(TStringObject)) {
        FreeBlocks& blocks = StringObjectBlocks();
        if (blocks.head) {
            FreeBlocks::Block* block = blocks.head;
            blocks.head = block->next;
            --blocks.count;
            return block;
        }
    }
    return ::operator new(size);
}

void TStringObject::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == sizeof(TStringObject)) {
        FreeBlocks& blocks = StringObjectBlocks();
        if (blocks.count < FreeBlocks::kMaxKept) {
            auto* b = static_cast<FreeBlocks::Block*>(block);
            b->next = blocks.head;
            blocks.head = b;
            ++blocks.count;
            return;
        }
    }
    ::operator delete(block);
}

// ---------------------------------------------------------------------------------------------
// TObjectSlot

TObjectSlot TObjectSlot::Integer(int value)
{
    TObjectSlot slot;
    slot.m_integer = value;
    slot.m_isInteger = true;
    return slot;
}

TObjectSlot TObjectSlot::Borrowed(TObjectBase* object)
{
    TObjectSlot slot;
    slot.m_borrowed = object;
    return slot;
}

// ---------------------------------------------------------------------------------------------
// TStringList

QString TStringList::ValueAt(int index) const
{
    if (const auto* value = ObjectAs<TStringObject>(index))
        return value->Value;
    return {};
}

void TStringList::Reserve(int count)
{
    // Keeps the geometric growth: a list filled line by line must not be copied for every line.
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    if (wanted > m_entries.capacity())
        m_entries.reserve(std::max(wanted, m_entries.capacity() * 2));
}

int TStringList::Add(const QString& name)
{
    return AddObject(name, {});
}

int TStringList::AddObject(const QString& name, TObjectSlot object)
{
    m_entries.emplace_back(TStringEntry{name, std::move(object)});
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& name, TObjectSlot object)
{
    m_entries.insert(m_entries.begin() + index, TStringEntry{name, std::move(object)});
}

void TStringList::SetObject(int index, TObjectSlot object)
{
    m_entries.at(static_cast<size_t>(index)).Object = std::move(object);
}

std::unique_ptr<TObjectBase> TStringList::TakeObject(int index)
{
    return m_entries.at(static_cast<size_t>(index)).Object.Release();
}

void TStringList::Delete(int index)
{
    (void)m_entries.at(static_cast<size_t>(index));
    m_entries.erase(m_entries.begin() + index);
}

void TStringList::Clear()
{
    // Move out first: an object freed here must not see a half-cleared list through a borrowed
    // pointer that points back at it.
    std::vector<TStringEntry> old;
    old.swap(m_entries);
}

int TStringList::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString TStringList::Text() const
{
    QString text;
    for (const auto& entry : m_entries) {
        text += entry.Name;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList TStringList::ToStringList() const
{
    QStringList names;
    names.reserve(Count());
    for (const auto& entry : m_entries)
        names.append(entry.Name);
    return names;
}

void TStringList::TakeEntriesFrom(TStringList& other)
{
    if (&other == this)
        return;
    m_entries.reserve(m_entries.size() + other.m_entries.size());
    for (auto& entry : other.m_entries)
        m_entries.push_back(std::move(entry));
    other.m_entries.clear();
}

// ---------------------------------------------------------------------------------------------
// TObjectList

int TObjectList::Add(TObjectSlot item)
{
    m_items.push_back(std::move(item));
    return Count() - 1;
}

void TObjectList::Delete(int index)
{
    (void)m_items.at(static_cast<size_t>(index));
    m_items.erase(m_items.begin() + index);
}

std::unique_ptr<TObjectBase> TObjectList::Extract(int index)
{
    auto owned = m_items.at(static_cast<size_t>(index)).Release();
    m_items.erase(m_items.begin() + index);
    return owned;
}

void TObjectList::Clear()
{
    std::vector<TObjectSlot> old;
    old.swap(m_items);
}

// ---------------------------------------------------------------------------------------------
// TVembaList

TVembaList::TVembaList(const QString& name, const QString& subName, quint8 kind)
    : Name(name), Kind(kind)
{
    if (!subName.isEmpty()) {
        SubName = subName;
        SubItems = std::make_unique<TObjectList>();
    }
}

TVembaList::~TVembaList()
{
    ClearObjects(*this);
    SubItems.reset();
}

QString TVembaList::GetValue(const QString& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? QString() : ValueAt(index);
}

void TVembaList::SetValue(const QString& name, const QString& value)
{
    const int index = IndexOf(name);
    if (index < 0)
        return;
    if (auto* object = ObjectAs<TStringObject>(index))
        object->SetValue(value);
    else if (Slot(index).IsEmpty())
        SetObject(index, std::make_unique<TStringObject>(value));
}

// ---------------------------------------------------------------------------------------------
// Line splitting

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = data[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lines.append(QString(data + start, i - start));
            ++i;
            if (c == u'\r' && i < n && data[i].unicode() == u'\n')
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(QString(data + start, n - start));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// ParseAttributes

namespace {

inline bool IsBlankOrControl(char16_t c)
{
    return c >= 1 && c <= u' ';
}

// Position of the first occurrence of tag followed by a blank, or -1. Equivalent to searching for
// tag + ' ', without building that text for every line.
qsizetype FindTagWithBlank(QStringView line, QStringView tag)
{
    if (tag.isEmpty())
        return line.indexOf(u' ');
    // Most lines do not hold the tag: look for its first character, then compare the rest.
    const QChar head = tag.front();
    const QStringView tail = tag.mid(1);
    const qsizetype last = line.size() - tag.size() - 1;   // the blank must fit after the tag
    qsizetype from = 0;
    while (from <= last) {
        const qsizetype p = line.indexOf(head, from);
        if (p < 0 || p > last)
            return -1;
        if (line.mid(p + 1, tail.size()) == tail && line[p + tag.size()] == u' ')
            return p;
        from = p + 1;
    }
    return -1;
}

// Attribute names and short values repeat from line to line; handing out a shared copy of one seen
// before saves most of the allocations of a parse. Direct-mapped, so a clash merely replaces.
QString ShortText(const QChar* s, qsizetype length)
{
    constexpr qsizetype kMaxLength = 12;
    if (length == 0)
        return QString();
    if (length > kMaxLength)
        return QString(s, length);
    thread_local QString cache[256];
    const QStringView view(s, length);
    unsigned hash = static_cast<unsigned>(length);
    for (qsizetype k = 0; k < length; ++k)
        hash = hash * 31u + s[k].unicode();
    QString& slot = cache[(hash ^ (hash >> 8)) & 255u];
    if (slot != view)
        slot = view.toString();
    return slot;
}

// Reads a quoted item starting at the opening quote; a doubled quote stands for one quote. Returns
// the position after the closing quote (the end when there is none: the item then runs to the end).
qsizetype ReadQuoted(const QChar* s, qsizetype n, qsizetype i, QString& item)
{
    ++i;   // opening quote
    const qsizetype start = i;
    i = QStringView(s + start, n - start).indexOf(u'"');
    i = i < 0 ? n : start + i;
    if (i >= n || i + 1 >= n || s[i + 1] != u'"') {
        // The common case: no doubled quote inside.
        item = ShortText(s + start, i - start);
        return i < n ? i + 1 : n;
    }
    item = QString(s + start, i - start);
    while (i < n) {
        if (s[i] == u'"') {
            if (i + 1 < n && s[i + 1] == u'"') {
                item.append(u'"');
                i += 2;
                continue;
            }
            return i + 1;
        }
        item.append(s[i]);
        ++i;
    }
    return n;
}

// The platform's comma-text reading; calls add(item) for each item.
template <class Add>
void SplitCommaText(const QChar* s, qsizetype n, Add&& add)
{
    qsizetype i = 0;
    while (i < n && IsBlankOrControl(s[i].unicode()))
        ++i;
    while (i < n) {
        QString item;
        if (s[i] == u'"') {
            i = ReadQuoted(s, n, i, item);
        } else {
            const qsizetype start = i;
            while (i < n && s[i].unicode() > u' ' && s[i] != u',')
                ++i;
            item = ShortText(s + start, i - start);
        }
        add(std::move(item));
        while (i < n && IsBlankOrControl(s[i].unicode()))
            ++i;
        if (i < n && s[i] == u',') {
            if (i + 1 == n)
                add(QString());
            do {
                ++i;
            } while (i < n && IsBlankOrControl(s[i].unicode()));
        }
    }
}

}  // namespace

int ParseAttributes(const QString& line, const QString& tag, const QString& endMarker, TStringList& list,
                    bool exactStart)
{
    // The tag matches only when a blank follows it in the line.
    QStringView tagView(tag);
    if (tagView.endsWith(u' '))
        tagView.chop(1);
    const qsizetype tagLength = tagView.size() + 1;   // with the blank

    const QStringView lineView(line);
    const qsizetype p = FindTagWithBlank(lineView, tagView);
    if (p < 0 || (exactStart && p != 0))
        return list.Count();
    if (endMarker.isEmpty())
        return list.Count();
    const qsizetype q = endMarker.size() == 1 ? lineView.indexOf(endMarker.front(), p) : lineView.indexOf(endMarker, p);
    if (q < 0)
        return list.Count();

    // From the blank that ends the tag up to the end marker, trimmed.
    qsizetype first = p + tagLength - 1;
    qsizetype last = q;   // exclusive
    if (last < first)
        last = first;
    // A NUL ends the text for the platform's comma-text reader.
    {
        const qsizetype zero = QStringView(line).mid(first, last - first).indexOf(QChar(0));
        if (zero >= 0)
            last = first + zero;
    }
    while (first < last && line.at(first).unicode() <= u' ')
        ++first;
    while (last > first && line.at(last - 1).unicode() <= u' ')
        --last;
    if (first >= last)
        return list.Count();

    // '=' outside quotes becomes a blank.
    QString inner(line.constData() + first, last - first);
    {
        // Quoted stretches are skipped whole; only the short stretches between them are walked.
        QChar* s = inner.data();
        const qsizetype n = inner.size();
        int equals = 0;
        qsizetype k = 0;
        while (k < n) {
            if (s[k] == u'"') {
                const qsizetype close = QStringView(inner).indexOf(u'"', k + 1);
                if (close < 0)
                    break;
                k = close + 1;
                continue;
            }
            if (s[k] == u'=') {
                s[k] = u' ';
                ++equals;
            }
            ++k;
        }
        list.Reserve(list.Count() + equals);
    }

    QString name;
    bool haveName = false;
    SplitCommaText(inner.constData(), inner.size(), [&](QString&& item) {
        if (!haveName) {
            name = std::move(item);
            haveName = true;
        } else {
            list.AddObject(std::move(name), std::make_unique<TStringObject>(std::move(item)));
            haveName = false;
        }
    });
    return list.Count();
}

// ---------------------------------------------------------------------------------------------
// ParseSubItems

int ParseSubItems(const QStringList& lines, const QString& tag, const QString& endMarker, TObjectList* target)
{
    if (target == nullptr)
        throw PlatformError(QStringLiteral("Fehler: Kein Subitem-Objekt übergeben!"));
    TStringList scratch;
    for (const QString& line : lines) {
        if (!line.contains(tag))
            continue;
        scratch.Clear();
        ParseAttributes(line, tag, endMarker, scratch, false);
        auto item = std::make_unique<TVembaList>(tag, QString(), kKindNone);
        item->TakeEntriesFrom(scratch);
        target->Add(std::move(item));
    }
    return target->Count();
}

int ParseSubItems(const QString& text, const QString& tag, const QString& endMarker, TObjectList* target)
{
    if (target == nullptr)
        throw PlatformError(QStringLiteral("Fehler: Kein Subitem-Objekt übergeben!"));
    return ParseSubItems(SplitLines(text), tag, endMarker, target);
}

// ---------------------------------------------------------------------------------------------
// ClearObjects

void ClearObjects(TStringList& list)
{
    list.Clear();
}

// ---------------------------------------------------------------------------------------------
// Attribute readers

namespace {

// Position just after the first name="; -1 when absent.
qsizetype ValueStart(const QString& line, const QString& name)
{
    QString key;
    key.reserve(name.size() + 2);
    key += name;
    key += QLatin1String("=\"");
    const qsizetype p = line.indexOf(key);
    return p < 0 ? -1 : p + key.size();
}

// Decimal integer with optional leading blanks and sign, in the 32-bit range.
bool ToInt32(QStringView text, int& value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > qint64(2147483648LL))
            return false;
    }
    if (negative)
        result = -result;
    if (result > 2147483647LL || result < -2147483648LL)
        return false;
    value = static_cast<int>(result);
    return true;
}

}  // namespace

void GetAttrValue(const QString& line, const QString& name, QString& value)
{
    value.clear();
    const qsizetype start = ValueStart(line, name);
    if (start < 0)
        return;
    const qsizetype end = line.indexOf(u'"', start);
    value = end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QString GetAttrValue(const QString& line, const QString& name)
{
    QString value;
    GetAttrValue(line, name, value);
    return value;
}

int GetAttrInt(const QString& line, const QString& name)
{
    const qsizetype start = ValueStart(line, name);
    if (start < 0)
        return 0;
    const QStringView window = QStringView(line).mid(start, 12);
    const qsizetype quote = window.indexOf(u'"');
    if (quote < 0)
        return 0;
    int value = 0;
    return ToInt32(window.left(quote), value) ? value : 0;
}

void GetAttrText(const QString& line, const QString& name, QString& value)
{
    value.clear();
    const qsizetype start = ValueStart(line, name);
    if (start < 0)
        return;
    const qsizetype end = line.indexOf(u'"', start);
    if (end < 0)
        return;
    value = HtmlDecode(line.mid(start, end - start));
}

QString GetAttrText(const QString& line, const QString& name)
{
    QString value;
    GetAttrText(line, name, value);
    return value;
}

void AttributesToXML(const TVembaList& list, QString& dest)
{
    for (const auto& entry : list) {
        dest += u' ';
        dest += entry.Name;
        dest += QLatin1String("=\"");
        dest += list.GetValue(entry.Name);
        dest += u'"';
    }
}
