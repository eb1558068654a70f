#include "xmlclient/vemba_list.h"

#include <algorithm>
#include <stdexcept>

#include "platform/errors.h"
#include "xmlclient/string_routines.h"

// ---------------------------------------------------------------------------------------------
// TStringObject

namespace {

// Blocks of freed TStringObjects, reused by the next ones of the same thread. The state has no
// destructor, so it stays usable while the thread ends: lists that are static objects are freed
// after the thread's own objects, and their TStringObjects then go straight back to the heap.
struct FreeBlocks {
    struct Block {
        Block* next;
    };
    static constexpr int kMaxKept = 8192;
    Block* head;
    int count;
    bool closed;   // the thread is ending: nothing is kept any more
};
thread_local constinit FreeBlocks tFreeBlocks = {nullptr, 0, false};

// Gives the kept blocks back when the thread ends.
struct FreeBlocksCloser {
    ~FreeBlocksCloser()
    {
        tFreeBlocks.closed = true;
        while (FreeBlocks::Block* block = tFreeBlocks.head) {
            tFreeBlocks.head = block->next;
            ::operator delete(block);
        }
        tFreeBlocks.count = 0;
    }
};

bool KeepBlock(void* block)
{
    FreeBlocks& blocks = tFreeBlocks;
    if (blocks.closed || blocks.count >= FreeBlocks::kMaxKept)
        return false;
    if (blocks.count == 0) {
        // Registers the closer with the thread on the first block kept.
        thread_local FreeBlocksCloser closer;
        (void)closer;
    }
    auto* b = static_cast<FreeBlocks::Block*>(block);
    b->next = blocks.head;
    blocks.head = b;
    ++blocks.count;
    return true;
}

}  // namespace

void* TStringObject::operator new(std::size_t size)
{
    static_assert(sizeof(TStringObject) >= sizeof(FreeBlocks::Block));
    FreeBlocks& blocks = tFreeBlocks;
    if (size == sizeof(TStringObject) && blocks.head) {
        FreeBlocks::Block* block = blocks.head;
        blocks.head = block->next;
        --blocks.count;
        return block;
    }
    return ::operator new(size);
}

void TStringObject::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == sizeof(TStringObject) && KeepBlock(block))
        return;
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

int TStringList::AddObject(QString&& name, TObjectSlot object)
{
    m_entries.emplace_back(TStringEntry{std::move(name), std::move(object)});
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& name, TObjectSlot object)
{
    if (index < 0 || index > Count())
        throw std::out_of_range("TStringList::Insert");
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
    old.clear();
    // A list refilled line by line keeps its room when nothing was added meanwhile.
    if (m_entries.empty())
        m_entries.swap(old);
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

TLineViews SplitLineViews(QStringView text)
{
    TLineViews lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        // The library's character search is much faster than a walk; the CR is looked for only up
        // to the next LF, so a text without CRs is not searched to its end for every line.
        qsizetype end = FindChar(text, u'\n', start);
        const qsizetype limit = end < 0 ? n : end;
        if (const qsizetype cr = FindChar(text.first(limit), u'\r', start); cr >= 0)
            end = cr;
        if (end < 0) {
            lines.push_back(text.sliced(start));
            break;
        }
        lines.push_back(text.sliced(start, end - start));
        start = end + 1;
        if (text[end] == u'\r' && start < n && text[start] == u'\n')
            ++start;
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// ParseAttributes

namespace {

// Short texts are compared here, without a library call per comparison.
inline bool SameChars(const QChar* a, const QChar* b, qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k) {
        if (a[k] != b[k])
            return false;
    }
    return true;
}

// Position of the first occurrence of tag followed by a blank, or -1. Equivalent to searching for
// tag + ' ', without building that text for every line.
qsizetype FindTagWithBlank(QStringView line, QStringView tag)
{
    if (tag.isEmpty())
        return line.indexOf(u' ');
    // Most lines do not hold the tag: look for its first character, then compare the rest.
    // Lines are short: a plain walk is cheaper than a library search per candidate.
    const QChar* s = line.data();
    const QChar head = tag.front();
    const qsizetype length = tag.size();
    const qsizetype last = line.size() - length - 1;   // the blank must fit after the tag
    for (qsizetype p = 0; p <= last; ++p) {
        if (s[p] == head && s[p + length] == u' ' && SameChars(s + p + 1, tag.data() + 1, length - 1))
            return p;
    }
    return -1;
}

// Attribute names and short values repeat from line to line; handing out a shared copy of one seen
// before saves most of the allocations of a parse. A fixed table of pairs of places: a text found
// in the second place of its pair moves to the first, a new one takes the first place and pushes
// the one there to the second, so two texts that meet in one pair do not drive each other out.
QString ShortText(const QChar* s, qsizetype length)
{
    constexpr qsizetype kMaxLength = 12;
    if (length == 0)
        return QString();
    if (length > kMaxLength)
        return QString(s, length);
    thread_local QString cache[256];
    unsigned hash = static_cast<unsigned>(length);
    for (qsizetype k = 0; k < length; ++k)
        hash = hash * 31u + s[k].unicode();
    const unsigned first = ((hash * 2654435769u) >> 24) & ~1u;   // top byte of a multiplicative hash
    QString& primary = cache[first];
    QString& secondary = cache[first + 1];
    auto holds = [&](const QString& text) { return text.size() == length && SameChars(text.constData(), s, length); };
    if (!holds(primary)) {
        if (holds(secondary)) {
            primary.swap(secondary);
        } else {
            secondary = std::move(primary);
            primary = QString(s, length);
        }
    }
    return primary;
}

// Reads the items of the text between a tag and its end marker as the platform's comma text does,
// after every '=' outside quotes has become a blank. Both steps happen in one pass: the quote
// switch of the '=' rule flips at every double quote of the text, so the reader, which passes over
// each character once and in order, keeps that switch as it goes.
class InnerReader {
public:
    InnerReader(const QChar* s, qsizetype n) : m_s(s), m_n(n) {}

    // Calls add(item) for each item.
    template <class Add>
    void ReadAll(Add&& add)
    {
        SkipSeparators();
        while (m_i < m_n) {
            add(m_s[m_i] == u'"' ? ReadQuoted() : ReadUnquoted());
            SkipSeparators();
            if (m_i < m_n && m_s[m_i] == u',') {
                if (m_i + 1 == m_n)
                    add(QString());   // a comma at the very end gives one more, empty item
                ++m_i;
                SkipSeparators();
            }
        }
    }

private:
    // A blank or control character, or an '=' outside quotes (which stands for a blank).
    bool IsSeparator(char16_t c) const { return c <= u' ' || (c == u'=' && !m_inQuotes); }

    void SkipSeparators()
    {
        while (m_i < m_n && IsSeparator(m_s[m_i].unicode()))
            ++m_i;
    }

    QString ReadUnquoted()
    {
        const qsizetype start = m_i;
        while (m_i < m_n) {
            const char16_t c = m_s[m_i].unicode();
            if (c == u',' || IsSeparator(c))
                break;
            if (c == u'"')
                m_inQuotes = !m_inQuotes;
            ++m_i;
        }
        return ShortText(m_s + start, m_i - start);
    }

    // From the opening quote to the closing one, which are dropped; a doubled quote stands for one.
    // Without a closing quote the item runs to the end.
    QString ReadQuoted()
    {
        // '=' inside stays unless the item opened while the switch stood on "inside" already
        // (after an unquoted item holding an odd number of quotes).
        const bool blankEquals = m_inQuotes;
        m_inQuotes = !m_inQuotes;
        const qsizetype start = ++m_i;
        qsizetype close = NextQuote(start);
        if (!blankEquals && (close == m_n || close + 1 == m_n || m_s[close + 1] != u'"')) {
            // The common case: nothing to change inside.
            Close(close);
            return ShortText(m_s + start, close - start);
        }
        QString item;
        qsizetype from = start;
        while (true) {
            for (qsizetype k = from; k < close; ++k)
                item.append(blankEquals && m_s[k] == u'=' ? QChar(u' ') : m_s[k]);
            if (close + 1 < m_n && m_s[close + 1] == u'"') {
                item.append(u'"');
                from = close + 2;
                close = NextQuote(from);
                continue;
            }
            Close(close);
            return item;
        }
    }

    qsizetype NextQuote(qsizetype from) const
    {
        while (from < m_n && m_s[from] != u'"')
            ++from;
        return from;
    }

    void Close(qsizetype close)
    {
        if (close < m_n) {
            m_inQuotes = !m_inQuotes;
            m_i = close + 1;
        } else {
            m_i = m_n;
        }
    }

    const QChar* m_s;
    qsizetype m_n;
    qsizetype m_i = 0;
    bool m_inQuotes = false;
};

}  // namespace

int ParseAttributes(const QString& line, const QString& tag, const QString& endMarker, TStringList& list,
                    bool exactStart)
{
    return ParseAttributes(QStringView(line), tag, endMarker, list, exactStart);
}

int ParseAttributes(QStringView line, const QString& tag, const QString& endMarker, TStringList& list,
                    bool exactStart)
{
    // The tag matches only when a blank follows it in the line.
    QStringView tagView(tag);
    if (tagView.endsWith(u' '))
        tagView.chop(1);
    const qsizetype tagLength = tagView.size() + 1;   // with the blank

    const QStringView lineView = line;
    const qsizetype p = FindTagWithBlank(lineView, tagView);
    if (p < 0 || (exactStart && p != 0))
        return list.Count();
    if (endMarker.isEmpty())
        return list.Count();
    const qsizetype q =
        endMarker.size() == 1 ? FindChar(lineView, endMarker.front().unicode(), p) : lineView.indexOf(endMarker, p);
    if (q < 0)
        return list.Count();

    // From the blank that ends the tag up to the end marker, trimmed.
    const QChar* s = line.data();
    qsizetype first = p + tagLength - 1;
    qsizetype last = std::max(q, first);   // exclusive
    while (first < last && s[first].unicode() <= u' ')
        ++first;
    while (last > first && s[last - 1].unicode() <= u' ')
        --last;
    // A zero character ends the text for the comma-text reader.
    if (const qsizetype zero = FindChar(QStringView(s + first, last - first), u'\0'); zero >= 0)
        last = first + zero;
    if (first >= last)
        return list.Count();

    QString name;
    bool haveName = false;
    InnerReader(s + first, last - first).ReadAll([&](QString&& item) {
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
