#include "standin/default_answers.h"

namespace standin {

namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The root element's start tag: the first tag that is neither the declaration nor a comment.
QByteArray rootStartTag(const QByteArray& xml) {
    qsizetype pos = 0;
    while ((pos = xml.indexOf('<', pos)) >= 0) {
        if (xml.mid(pos, 2) == "<?" || xml.mid(pos, 2) == "<!") {
            const qsizetype end = xml.indexOf('>', pos);
            if (end < 0) return {};
            pos = end + 1;
            continue;
        }
        const qsizetype end = xml.indexOf('>', pos);
        return xml.mid(pos, end < 0 ? -1 : end - pos + 1);
    }
    return {};
}

}  // namespace

std::optional<Reply> AnswerRegistry::Answer(const RecordedRequest& request) const {
    for (const Handler& handler : m_handlers) {
        if (std::optional<Reply> reply = handler(request)) return reply;
    }
    return std::nullopt;
}

AnswerRegistry DefaultAnswers() {
    AnswerRegistry r;
    const auto bookings = std::make_shared<StoredBookings>();
    RegisterSignOnAnswers(r);
    RegisterPageAnswers(r);
    RegisterSearchAnswers(r);
    // Before the booking answers, which answer every sent mask.
    RegisterPaymentAnswers(r, bookings);
    // Before the booking answers, which answer every list query and every sent mask.
    RegisterBackofficeAnswers(r, bookings);
    RegisterBookingAnswers(r, bookings);
    return r;
}

namespace {

// The value of attribute name in one start tag.
QByteArray TagAttribute(const QByteArray& tag, const QByteArray& name) {
    // Skip the element name, then walk the attributes one by one so that "typ" never matches "subtyp".
    qsizetype i = 1;
    while (i < tag.size() && isNameChar(tag[i])) ++i;
    while (i < tag.size()) {
        while (i < tag.size() && isBlank(tag[i])) ++i;
        const qsizetype nameStart = i;
        while (i < tag.size() && isNameChar(tag[i])) ++i;
        if (i == nameStart) return {};   // '>' or "/>" or something unreadable: no more attributes
        const QByteArray attribute = tag.mid(nameStart, i - nameStart);
        while (i < tag.size() && isBlank(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;   // an attribute without a value
        ++i;
        while (i < tag.size() && isBlank(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return {};
        const char quote = tag[i++];
        const qsizetype close = tag.indexOf(quote, i);
        if (close < 0) return {};
        if (attribute == name) return tag.mid(i, close - i);
        i = close + 1;
    }
    return {};
}

}  // namespace

QByteArray RootAttribute(const QByteArray& xml, const QByteArray& name) {
    return TagAttribute(rootStartTag(xml), name);
}

QByteArray ElementAttribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name) {
    const qsizetype at = xml.indexOf('<' + element + ' ');
    if (at < 0) return {};
    const qsizetype end = xml.indexOf('>', at);
    return TagAttribute(xml.mid(at, end < 0 ? -1 : end - at + 1), name);
}

bool HasElement(const QByteArray& xml, const QByteArray& element) {
    const QByteArray open = element.startsWith('<') ? element : '<' + element;
    qsizetype pos = 0;
    while ((pos = xml.indexOf(open, pos)) >= 0) {
        const qsizetype after = pos + open.size();
        if (after >= xml.size()) return false;
        const char c = xml[after];
        if (isBlank(c) || c == '>' || c == '/') return true;
        pos = after;
    }
    return false;
}

QString UrlUnescaped(QString text) {
    return text.replace(QLatin1String("%26"), QLatin1String("&"))
        .replace(QLatin1String("%2B"), QLatin1String("+"))
        .replace(QLatin1String("%22"), QLatin1String("\""))
        .replace(QLatin1String("%27"), QLatin1String("'"))
        .replace(QLatin1String("%5C"), QLatin1String("\\"));
}

Reply AnswerAsAsked(const QByteArray& xml, const QByteArray& answer) {
    return RootAttribute(xml, "enc") == "gzip" ? Reply::Compressed(answer) : Reply::Plain(answer);
}

}  // namespace standin
