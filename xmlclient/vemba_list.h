#pragma once
// Result containers and the line parser that reads every answer of the XML service.
//
// Answers are not read with an XML parser: the text is cut into lines and the attributes of one
// start tag per line become name/value entries of a string list. Entries carry an object slot:
// a TStringObject with the value, a nested TVembaList, a plain TStringList of text lines, a small
// integer, or any other TObjectBase (a hotel's trips, for instance).
//
// Ownership is explicit: a list owns the objects it was given as std::unique_ptr and frees them
// with itself; a slot can also hold a borrowed pointer, which the list never frees. Readers get
// plain pointers or references that stay valid while the list holds the entry.
#include "xmlclient/string_routines.h"   // ContainsStr

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Base of everything that can stand in an object slot.
class TObjectBase {
public:
    TObjectBase() = default;
    virtual ~TObjectBase() = default;
    TObjectBase(const TObjectBase&) = delete;
    TObjectBase& operator=(const TObjectBase&) = delete;

protected:
    TObjectBase(TObjectBase&&) noexcept = default;
    TObjectBase& operator=(TObjectBase&&) noexcept = default;
};

// The value stored beside each name of a result list.
class TStringObject : public TObjectBase {
public:
    explicit TStringObject(QString value = {}) : Value(std::move(value)) {}
    void SetValue(const QString& value) { Value = value; }
    QString Value;

    // A parse creates one of these per attribute; they come from a small per-thread free list.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
};

// One object slot: empty, a small integer kept in the slot (not an object), an owned object, or a
// borrowed object that someone else frees. Move-only.
class TObjectSlot {
public:
    TObjectSlot() = default;
    template <class T, class = std::enable_if_t<std::is_base_of_v<TObjectBase, T>>>
    TObjectSlot(std::unique_ptr<T> owned) : m_owned(std::move(owned)) {}   // NOLINT: implicit on purpose
    TObjectSlot(std::nullptr_t) {}                                          // NOLINT

    static TObjectSlot Integer(int value);
    static TObjectSlot Borrowed(TObjectBase* object);

    TObjectSlot(TObjectSlot&&) noexcept = default;
    TObjectSlot& operator=(TObjectSlot&&) noexcept = default;

    // The object (owned or borrowed); nullptr when empty or an integer.
    TObjectBase* Get() const { return m_owned ? m_owned.get() : m_borrowed; }
    template <class T>
    T* As() const { return dynamic_cast<T*>(Get()); }

    bool IsEmpty() const { return !m_owned && !m_borrowed && !m_isInteger; }
    bool IsInteger() const { return m_isInteger; }
    int IntegerValue() const { return m_integer; }
    bool Owns() const { return static_cast<bool>(m_owned); }

    // Hands the owned object over to the caller and leaves the slot empty; nullptr when the slot
    // does not own one (a borrowed or integer slot stays as it is).
    std::unique_ptr<TObjectBase> Release() { return std::move(m_owned); }

private:
    std::unique_ptr<TObjectBase> m_owned;
    TObjectBase* m_borrowed = nullptr;
    int m_integer = 0;
    bool m_isInteger = false;
};

struct TStringEntry {
    QString Name;
    TObjectSlot Object;
};

// The platform's string list: unsorted, duplicates allowed, names compared without regard to case,
// lookups take the first match. Each entry can carry an object. Also serves as a plain list of text
// lines (entries without objects).
class TStringList : public TObjectBase {
public:
    TStringList() = default;
    TStringList(TStringList&&) noexcept = default;
    TStringList& operator=(TStringList&&) noexcept = default;
    ~TStringList() override = default;

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    const QString& Strings(int index) const { return m_entries.at(static_cast<size_t>(index)).Name; }
    void SetString(int index, const QString& name) { m_entries.at(static_cast<size_t>(index)).Name = name; }
    TObjectBase* Objects(int index) const { return m_entries.at(static_cast<size_t>(index)).Object.Get(); }
    template <class T>
    T* ObjectAs(int index) const { return m_entries.at(static_cast<size_t>(index)).Object.template As<T>(); }
    const TObjectSlot& Slot(int index) const { return m_entries.at(static_cast<size_t>(index)).Object; }
    const TStringEntry& Entry(int index) const { return m_entries.at(static_cast<size_t>(index)); }
    // The value of entry index when its object is a TStringObject; empty otherwise.
    QString ValueAt(int index) const;

    void Reserve(int count);
    int Add(const QString& name);
    int AddObject(const QString& name, TObjectSlot object);
    int AddObject(QString&& name, TObjectSlot object);
    void Insert(int index, const QString& name, TObjectSlot object = {});
    // Replaces the slot of entry index (frees the object it owned).
    void SetObject(int index, TObjectSlot object);
    // Takes the owned object of entry index out of the list; the entry stays with an empty slot.
    std::unique_ptr<TObjectBase> TakeObject(int index);
    void Delete(int index);
    // Removes every entry; owned objects are freed, borrowed ones and integers left alone.
    void Clear();

    // First entry whose name equals name without regard to case; -1 when none.
    int IndexOf(const QString& name) const;
    // The names joined with CR LF after each one, as the platform's Text property reads them.
    QString Text() const;
    QStringList ToStringList() const;

    // Moves every entry of other (names and slots) to the end of this list; other is left empty.
    void TakeEntriesFrom(TStringList& other);

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    std::vector<TStringEntry> m_entries;
};

// An owning list of objects (the SubItems of a result list). Slots may also be borrowed.
class TObjectList : public TObjectBase {
public:
    TObjectList() = default;
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TObjectBase* Items(int index) const { return m_items.at(static_cast<size_t>(index)).Get(); }
    template <class T>
    T* ItemAs(int index) const { return m_items.at(static_cast<size_t>(index)).template As<T>(); }

    int Add(TObjectSlot item);
    void Delete(int index);
    std::unique_ptr<TObjectBase> Extract(int index);   // removes the item, handing an owned object over
    void Clear();

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    std::vector<TObjectSlot> m_items;
};

// Result kind of a TVembaList.
enum : quint8 {
    kKindNone = 0,
    kKindPauschal = 1,
    kKindCharter = 2,
    kKindNurHotel = 3,
    kKindAutoreise = 4,
};

// A result list: attribute names with TStringObject values, plus optional sub-items.
class TVembaList : public TStringList {
public:
    explicit TVembaList(const QString& name = {}, const QString& subName = {}, quint8 kind = kKindNone);
    ~TVembaList() override;

    // Value stored under the first entry named name (without regard to case); empty when there is
    // none or when the entry carries no TStringObject.
    QString GetValue(const QString& name) const;
    // Replaces the value of the first entry named name; does nothing when there is none.
    void SetValue(const QString& name, const QString& value);
    void SetSelected(bool value) { Selected = value; }

    QString Name;            // the tag or list name the list was made for ("<address" for sub-items)
    QString SubName;         // name of the sub-item kind; empty when the list has no sub-items
    bool Selected = false;   // check mark of the print list
    quint8 Kind = kKindNone;
    // Created only when SubName is not empty; owns its items.
    std::unique_ptr<TObjectList> SubItems;
};

// Cuts a text into lines at CR, LF or CR LF (the pair counts once); a last line without a break
// counts, a break at the very end adds no empty line.
QStringList SplitLines(const QString& text);

// Position of the first c in text at or after from, or -1.
inline qsizetype FindChar(QStringView text, char16_t c, qsizetype from = 0)
{
    if (from < 0)
        from = 0;
    if (from >= text.size())
        return -1;
    return text.indexOf(QChar(c), from);
}

// The same lines as SplitLines, as views into text, which must outlive them. Readers that only look
// at the lines save a copy of every line this way.
using TLineViews = std::vector<QStringView>;
TLineViews SplitLineViews(QStringView text);

// Adds the attributes of tag found on line to list; returns the list's count afterwards.
int ParseAttributes(const QString& line, const QString& tag, const QString& endMarker, TStringList& list,
                    bool exactStart = false);
int ParseAttributes(QStringView line, const QString& tag, const QString& endMarker, TStringList& list,
                    bool exactStart = false);

// For each line of text (or of lines) containing tag, a new TVembaList named tag holding the line's
// attributes is added to target; returns target's count. A null target raises PlatformError.
int ParseSubItems(const QString& text, const QString& tag, const QString& endMarker, TObjectList* target);
int ParseSubItems(const QStringList& lines, const QString& tag, const QString& endMarker, TObjectList* target);

// Frees the objects a list owns and clears it (small integers and borrowed objects are left alone).
void ClearObjects(TStringList& list);

// Read one attribute straight from a line: key is name + '="', a plain substring.
void GetAttrValue(const QString& line, const QString& name, QString& value);
QString GetAttrValue(const QString& line, const QString& name);
int GetAttrInt(const QString& line, const QString& name);
void GetAttrText(const QString& line, const QString& name, QString& value);   // entities decoded
QString GetAttrText(const QString& line, const QString& name);

// Appends ' name="value"' for every entry, the value looked up by name.
void AttributesToXML(const TVembaList& list, QString& dest);
