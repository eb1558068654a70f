#pragma once
// The rules of the search mask's behaviour as values: the region words of the departure field, the
// return date that a duration pushes, the characters the key filters let pass, and where an arrow
// key moves the focus. No widget in here.
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The departure text with the first region word it contains (words: the nine region items of the
// departure list, compared upper-cased, the first contained one wins) replaced by its airport group:
// the word is removed once and each code appended, with "," before it unless the text is empty then.
QString ExpandRegionWords(const QString& text, const QStringList& words);

// A duration typed into dfMin or dfMax (or dfBis as the sender): the return date it pushes. Stop is
// set when a field is no date or the duration no number (the handler then ends silently); NewBis
// is set when departure + days lies after the return date.
struct TDurationPush {
    bool Stop = false;
    std::optional<QDate> NewBis;
};
TDurationPush PushReturnDate(const QString& von, const QString& bis, const QString& days, const QDate& today);

// Typed characters that pass the key filters: dates and the longest stay (digits and "."), the
// child ages (digits).
bool DateKeyPasses(QChar c);
bool ChildAgeKeyPasses(QChar c);

// The caret rule of the arrow keys in an edit field: Left at position 0 goes to the previous field,
// Right at the end of the text to the next; otherwise the key stays in the field.
enum class TFocusMove { None, Previous, Next };
TFocusMove MoveFocusByCaret(int key, int cursorPosition, int textLength);
