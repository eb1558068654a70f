/*
 * Joins the caller's XML pieces into a back-office request and turns the answer into a list of
 * owned items. The parser walks the answer line by line with plain substring tests and fills one
 * current item until a transaction, callcenter or status line starts the next; the finished item
 * then moves into the result list. Attributes of the backoffice element are kept on the list
 * itself, not on an item. Text blocks are read ahead from their opening line by helpers that leave
 * the main loop's position alone.
 */
#include "xmlclient/backoffice_requests.h"

#include <QStringList>

#include "platform/errors.h"
#include "xmlclient/answer_lines.h"
#include "xmlclient/transport.h"

namespace {

TVembaList& Ensure(std::unique_ptr<TVembaList>& list, const QString& name)
{
    // Created on first use, so a null list means that the element has not occurred for this item;
    // later lines reuse the same list.
    if (!list)
        list = std::make_unique<TVembaList>(name);
    return *list;
}

// Unless line i closes its own block: the texts of the following lines up to the closing line,
// never the answer's last line.
void ReadBlockLines(const QStringList& lines, qsizetype i, const QString& closing, TStringList& target)
{
    if (ContainsStr(lines.at(i), closing))
        return;
    const qsizetype last = lines.size() - 1;
    for (qsizetype j = i + 1; j < last && !ContainsStr(lines.at(j), closing); ++j)
        target.Add(LineText(lines.at(j)));
}

// Same, as a new sub-item of list when the block has lines.
void AddBlockSubItem(const QStringList& lines, qsizetype i, const QString& closing, TVembaList& list)
{
    auto block = std::make_unique<TStringList>();
    ReadBlockLines(lines, i, closing, *block);
    if (!block->IsEmpty())
        list.SubItems->Add(std::move(block));
}

}  // namespace

TQVDBackofficeResponse::TQVDBackofficeResponse()
    : Transaction(std::make_unique<TVembaList>(QStringLiteral("transaction"))),
      Attachment(std::make_unique<TVembaList>(QStringLiteral("attachment"), QStringLiteral("attachment"))),
      Services(std::make_unique<TVembaList>(QStringLiteral("services")))
{
}

TQVDBackofficeResponse* TQVDBackofficeResponseList::GetItem(int index) const
{
    // The range test comes before the cast, which would turn -1 into a huge index. The list keeps
    // ownership of the returned item.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int TQVDBackofficeResponseList::Add(std::unique_ptr<TQVDBackofficeResponse> item)
{
    m_items.push_back(std::move(item));
    return Count() - 1;
}

void TQVDBackofficeResponseList::Clear()
{
    // Destroys the items, so plain pointers taken from GetItem must be dropped first.
    m_items.clear();
    Attrs.reset();
}

QString BuildBackofficeXML(const TQVDBackofficeRequest& Request, quint8 Kind)
{
    const TQVDBackofficeRequest& r = Request;
    // Kind only selects which pieces follow the opening tag: kind 3 gives Backoffice, Navigation
    // and the closing tag, kind 4 just the opening and closing tags. Pieces left unset are empty
    // strings and add nothing.
    QString content = r.Backoffice;
    switch (Kind) {
    case kBackofficeList:
        content += r.Selection + r.Timestamp + r.Customer + r.Navigation;
        break;
    case kBackofficeDetail:
    case kBackofficeCallcenter:
    case kBackofficeCallcenterAdd:
        content += r.Callcenter;
        break;
    case kBackofficeCallcenterList:
        content += r.Navigation;
        break;
    default:
        break;
    }
    content += QLatin1String("</backoffice>");
    return QvdEnvelope(r.Header, content);
}

// Appends to Result without clearing it, so a reused list keeps its earlier items unless Clear ran
// before.
void ParseBackofficeResponse(const QString& Answer, TQVDBackofficeResponseList* Result)
{
    if (!Result)
        throw PlatformError(kNoBackofficeResultText);
    static const QString kSlashEnd = QStringLiteral(" />");
    static const QString kGt = QStringLiteral(">");

    const QStringList lines = SplitLines(Answer);
    std::unique_ptr<TQVDBackofficeResponse> current;
    // Hands over the item in progress before opening a new one; on the first call there is none.
    // Three items make two hand-overs here and the third after the loop.
    const auto startItem = [&]() {
        if (current)
            Result->Add(std::move(current));
        current = std::make_unique<TQVDBackofficeResponse>();
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (ContainsStr(line, QStringLiteral("<backoffice"))) {
            if (!Result->Attrs)
                Result->SetAttrs(std::make_unique<TVembaList>(QStringLiteral("backoffice")));
            ParseAttributes(line, QStringLiteral("<backoffice"), QStringLiteral(" >"), *Result->Attrs);
        }
        // The tests are independent, not else branches; this one stands before those below so that
        // a payment tag on the same line already finds its new item.
        if (ContainsStr(line, QStringLiteral("<transaction"))) {
            startItem();
            ParseAttributes(line, QStringLiteral("<transaction"), kGt, *current->Transaction);
        }
        // Lines before the first item are not read.
        if (current && ContainsStr(line, QStringLiteral("<marketing")))
            ParseAttributes(line, QStringLiteral("<marketing"), kSlashEnd, Ensure(current->Marketing, QStringLiteral("marketing")));
        if (current && ContainsStr(line, QStringLiteral("<attachment"))) {
            ParseAttributes(line, QStringLiteral("<attachment"), kGt, *current->Attachment);
            AddBlockSubItem(lines, i, QStringLiteral("</attachment>"), *current->Attachment);
        }
        if (current && ContainsStr(line, QStringLiteral("<payment")))
            ParseAttributes(line, QStringLiteral("<payment"), kSlashEnd, Ensure(current->Payment, QStringLiteral("payment")));
        if (ContainsStr(line, QStringLiteral("<callcenter"))) {
            startItem();
            if (!current->Callcenter)
                current->Callcenter = std::make_unique<TVembaList>(QStringLiteral("callcenter"), QStringLiteral("callcenter"));
            ParseAttributes(line, QStringLiteral("<callcenter"), kGt, *current->Callcenter);
            AddBlockSubItem(lines, i, QStringLiteral("</callcenter>"), *current->Callcenter);
        }
        if (ContainsStr(line, QStringLiteral("<status"))) {
            startItem();
            ParseAttributes(line, QStringLiteral("<status"), kSlashEnd, Ensure(current->Status, QStringLiteral("status")));
        }
        if (current && ContainsStr(line, QStringLiteral("<operator")))
            ParseAttributes(line, QStringLiteral("<operator"), kSlashEnd, Ensure(current->Operator, QStringLiteral("operator")));
        if (current && ContainsStr(line, QStringLiteral("<customer")))
            ParseAttributes(line, QStringLiteral("<customer"), kSlashEnd, Ensure(current->Customer, QStringLiteral("customer")));
        if (current && ContainsStr(line, QStringLiteral("<traveller")))
            ParseAttributes(line, QStringLiteral("<traveller"), kSlashEnd,
                            Ensure(current->Travellers, QStringLiteral("travellers")));
        if (current && ContainsStr(line, QStringLiteral("<info"))) {
            if (!current->InfoLines)
                current->InfoLines = std::make_unique<TStringList>();
            // Several info blocks of one item add to the same list.
            ReadBlockLines(lines, i, QStringLiteral("</info>"), *current->InfoLines);
        }
    }
    // No later line closes the last item, so it is handed over here; without this it would be
    // lost.
    if (current)
        Result->Add(std::move(current));
}
