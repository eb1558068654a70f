#include "standin/default_answers.h"

#include <gtest/gtest.h>

using namespace standin;

namespace {

const QByteArray kRequest =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
    "<VembaXmlRequest ver=\"1.0\" usr=\"anna\" pwd=\"\" typ=\"search\" rip='10.0.0.1' sid=\"00-11\" lng=\"de\" enc=\"gzip\">"
    "<search typ=\"pauschal\" sub=\"all\" out=\"region\" subtyp=\"no\">"
    "<info typ=\"x\" />"
    "</search></VembaXmlRequest>";

TEST(StandinHelpers, RootAttributeReadsOnlyTheRootStartTag) {
    const struct {
        QByteArray name;
        QByteArray value;
    } cases[] = {
        {"typ", "search"},     // not the search element's typ, not subtyp
        {"ver", "1.0"},
        {"pwd", ""},
        {"rip", "10.0.0.1"},   // single quotes
        {"enc", "gzip"},
        {"out", ""},           // only on a child element
        {"subtyp", ""},
        {"yp", ""},            // a part of a name is no name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RootAttribute(kRequest, c.name), c.value) << c.name.constData();
    }
    EXPECT_EQ(RootAttribute("<QvdXmlRequest typ=\"admin\">", "typ"), "admin");
    EXPECT_EQ(RootAttribute("", "typ"), "");
    EXPECT_EQ(RootAttribute("<?xml version=\"1.0\" ?>", "version"), "");
}

TEST(StandinHelpers, HasElementMatchesWholeElementNames) {
    const struct {
        QByteArray element;
        bool present;
    } cases[] = {
        {"search", true}, {"<search", true}, {"info", true}, {"VembaXmlRequest", true},
        {"sear", false},  {"inf", false},    {"booking", false}, {"xml", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasElement(kRequest, c.element), c.present) << c.element.constData();
    }
    EXPECT_TRUE(HasElement("<a><info>", "info"));
    EXPECT_FALSE(HasElement("<a><infoline>", "info"));
    EXPECT_FALSE(HasElement("<a><info", "info"));   // a cut-off tag is no element
}

TEST(StandinHelpers, XmlDocumentDecodesOnlyAFormEncodedDocument) {
    const struct {
        const char* name;
        QByteArray body;
        QByteArray document;
    } cases[] = {
        {"plain keeps plus and escapes", "VembaXmlRequest=<a b=\"1+1%3D2\">", "<a b=\"1+1%3D2\">"},
        {"form-encoded", "VembaXmlRequest=%3C%3Fxml+version%3D%221.0%22+%3F%3E%0D%0A%3Ca+b%3D%22%E4%2B%22%3E",
         "<?xml version=\"1.0\" ?>\r\n<a b=\"\xe4+\">"},
        {"lower-case escape", "VembaXmlRequest=%3ca%3e", "<a>"},
        {"broken escape stays", "VembaXmlRequest=%3Ca%ZZ%4", "<a%ZZ%4"},
        {"no field name", "query=<x>", "query=<x>"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        RecordedRequest request;
        request.body = c.body;
        EXPECT_EQ(request.XmlDocument(), c.document) << c.name;
    }
}

TEST(StandinHelpers, AnswerAsAskedCompressesOnlyWhenTheRootAsksForGzip) {
    const QByteArray answer = "<?xml version=\"1.0\" ?>\r\n<R>\r\n<status id=\"a\" val=\"b\" />\r\n</R>\r\n";
    const Reply packed = AnswerAsAsked(kRequest, answer);
    EXPECT_EQ(packed.body, Reply::Compressed(answer).body);
    EXPECT_NE(packed.body, answer);

    const QByteArray textRequest = "<VembaXmlRequest enc=\"text\"><search opt=\"gzip\">";
    EXPECT_EQ(AnswerAsAsked(textRequest, answer).body, answer);
}

TEST(StandinRegistry, TheFirstHandlerThatAnswersWins) {
    AnswerRegistry registry;
    std::vector<QByteArray> asked;
    registry.Add([&](const RecordedRequest&) -> std::optional<Reply> {
        asked.push_back("none");
        return std::nullopt;
    });
    registry.Add([&](const RecordedRequest& request) -> std::optional<Reply> {
        asked.push_back("info");
        if (HasElement(request.XmlDocument(), "info")) return Reply::Plain("info answer");
        return std::nullopt;
    });
    registry.Add([&](const RecordedRequest&) -> std::optional<Reply> {
        asked.push_back("any");
        return Reply::Plain("any answer");
    });

    RecordedRequest request;
    request.body = "VembaXmlRequest=<VembaXmlRequest typ=\"info\"><info typ=\"user\">";
    std::optional<Reply> reply = registry.Answer(request);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, "info answer");
    EXPECT_EQ(asked, (std::vector<QByteArray>{"none", "info"}));

    asked.clear();
    request.body = "VembaXmlRequest=<VembaXmlRequest typ=\"search\">";
    reply = registry.Answer(request);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, "any answer");
    EXPECT_EQ(asked.size(), 3u);

    EXPECT_FALSE(AnswerRegistry{}.Answer(request).has_value());
}

}  // namespace
