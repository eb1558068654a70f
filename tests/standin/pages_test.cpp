#include <gtest/gtest.h>

#include "standin/default_answers.h"

using namespace standin;

namespace {

RecordedRequest Request(const QByteArray& method, const QByteArray& target, const QByteArray& body = {})
{
    RecordedRequest r;
    r.method = method;
    r.target = target;
    const qsizetype q = target.indexOf('?');
    r.path = q < 0 ? target : target.left(q);
    r.body = body;
    return r;
}

TEST(StandinPages, PagesAtTheAddressesTheClientBuilds)
{
    struct Case { RecordedRequest request; QByteArray contains; };
    const Case cases[] = {
        {Request("GET", "/service/hotelzandrik?toc=ABC&htc=12%2034&gid=777&cfg=&uid=815&dsi=PMI&apl=qmrw"),
         "<td id=\"htc\">12 34</td>"},
        {Request("GET", "/service/hotelzandrik?toc=%3Cb%3E&htc=1&gid=&cfg=&uid=&dsi=&apl=qmrw"),
         "<td id=\"toc\">&lt;b&gt;</td>"},
        {Request("POST", "/print/index.php", "query=%3Cdruck%2F%3E"), "Online-Druckcenter"},
        {Request("GET", "/newsletter/"), "Neuigkeiten"},
        // The outside sites of the main window's pages, at the addresses the demo's settings give.
        {Request("GET", "/katalog/"), "<h2 id=\"katalog\">Online-Katalog</h2>"},
        {Request("GET", "/vto/start/run.do?PROCESS_NAME=Login"), "<h2 id=\"vto\">VTO-DEMO</h2>"},
        {Request("GET", "/vto/index.jsp"), "<h2 id=\"demo\">"},
    };
    for (const Case& c : cases) {
        const std::optional<Reply> reply = DefaultAnswers().Answer(c.request);
        ASSERT_TRUE(reply.has_value()) << c.request.target.constData();
        EXPECT_EQ(reply->status, 200);
        EXPECT_TRUE(reply->body.contains(c.contains)) << reply->body.constData();
        bool html = false;
        for (const auto& [name, value] : reply->headers)
            html = html || (name == "Content-Type" && value.startsWith("text/html"));
        EXPECT_TRUE(html);
    }
    EXPECT_FALSE(DefaultAnswers().Answer(Request("GET", "/print/index.php")).has_value());
    EXPECT_FALSE(DefaultAnswers().Answer(Request("POST", "/print/index.php", "other=1")).has_value());
}

}  // namespace
