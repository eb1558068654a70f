// Feeds arbitrary answer text to the line parser. The input may start with "tag\nend\n" to choose
// the tag and end marker; otherwise a few of the pairs the answer parsers use are tried.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "platform/errors.h"
#include "xmlclient/vemba_list.h"

namespace {

// Traps instead of returning, so a broken rule stops the run at the input that caused it.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void Exercise(const QString& text, const QString& tag, const QString& endMarker)
{
    const QStringList lines = SplitLines(text);
    // One list takes the entries of every line in both matching modes, so it grows throughout the
    // loops and each call is judged against the count before it.
    TVembaList list(QStringLiteral("fuzz"), QStringLiteral("sub"));
    for (const QString& line : lines) {
        for (bool exact : {false, true}) {
            const int before = list.Count();
            const int count = ParseAttributes(line, tag, endMarker, list, exact);
            // The return value has to be the list's new total, not the number added by this call,
            // and a line may add no more entries than it has characters.
            Check(count == list.Count() && count >= before && count - before <= line.size());
        }
        (void)GetAttrInt(line, QStringLiteral("id"));
        (void)GetAttrText(line, QStringLiteral("nme"));
        (void)GetAttrValue(line, tag.mid(1));
    }
    const int subs = ParseSubItems(lines, tag, endMarker, list.SubItems.get());
    Check(subs == list.SubItems->Count());
    QString xml;
    AttributesToXML(list, xml);
    for (int i = 0; i < list.Count(); ++i)
        (void)list.GetValue(list.Strings(i));
    ClearObjects(list);
    Check(list.Count() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Latin-1 turns each byte into one character, so positions in the text equal positions in the
    // data.
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype first = text.indexOf(u'\n');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'\n', first + 1);
    // "<a", a line break, ">" and a line break give first 2 and second 4: tag "<a", end marker
    // ">", text from position 5. With the second break at 64 or later the whole input is text.
    if (first >= 0 && second >= 0 && second < 64) {
        Exercise(text.mid(second + 1), text.left(first), text.mid(first + 1, second - first - 1));
        return 0;
    }
    static const char* const kPairs[][2] = {
        {"<status", "/>"}, {"<hotel", ">"}, {"description", "</description>"}, {"<address", " />"},
        {"<trip", "/>"},
    };
    for (const auto& pair : kPairs)
        Exercise(text, QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
    return 0;
}
