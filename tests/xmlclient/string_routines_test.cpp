/*
 * Runs HtmlDecode over a table of inputs, once through the overload that returns the text and once
 * through the one that fills an argument.
 */
#include "xmlclient/string_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlDecode, ReplacesInSequence)
{
    struct Case { const char* in; const char* out; };
    // The steps build on each other: &amp;quot; first becomes &quot; and then a plain quotation
    // mark.
    const Case cases[] = {
        {"Bad &amp;amp; Dusche<br>Balkon", "Bad && Dusche\r\nBalkon"},
        {"&amp;lt;b&amp;gt;", "<b>"},             // a later step sees what an earlier one made
        {"&amp;quot;Meerblick&quot;", "\"Meerblick\""},
        {"&auml;&Auml;&ouml;&Ouml;&uuml;&Uuml;&szlig;", "äÄöÖüÜß"},
        {"Pier&#180;s &lt;3", "Pier's <3"},
        {"&AMP; &Lt; <BR> &auml", "&AMP; &Lt; <BR> &auml"},   // case-sensitive, incomplete entities stay
        {"<br><br>", "\r\n\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlDecode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        // The old content shows that the argument is replaced, not appended to.
        QString out = "old";
        HtmlDecode(QString::fromUtf8(c.in), out);
        EXPECT_EQ(out, QString::fromUtf8(c.out));
    }
}

}  // namespace
