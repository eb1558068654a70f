#include <gtest/gtest.h>

#include "shell/server_error.h"

namespace {

TEST(ServerError, TextAndNumberFromTheAnswer) {
    struct Row { const char* answer; const char* text; const char* number; };
    const Row rows[] = {
        {"<VembaXmlResponse><error ern=\"4711\"><errortext>Benutzer unbekannt</errortext></error>",
         "Benutzer unbekannt", "4711"},
        // Letter case of the markers is ignored.
        {"<ERROR ERN=\"12\"><ErrorText>Zeitüberschreitung</ERRORTEXT>", "Zeitüberschreitung", "12"},
        // No error text: empty text, the number is still shown.
        {"<error ern=\"99\"></error>", "", "99"},
        // A missing end marker gives the rest of the text.
        {"<error ern=\"7\"><errortext>abgeschnitten", "abgeschnitten", "7"},
    };
    for (const Row& r : rows) {
        const QString shown = ServerErrorText(QString::fromUtf8(r.answer));
        EXPECT_EQ(shown, QStringLiteral("Es wurde ein Fehler gemeldet: \r\n\nFehlertext: %1\r\nFehlernummer: %2")
                             .arg(QString::fromUtf8(r.text), QString::fromUtf8(r.number)))
            << r.answer;
    }
}

}  // namespace
