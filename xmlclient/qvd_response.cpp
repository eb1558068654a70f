#include "xmlclient/qvd_response.h"

#include <QStringList>

#include "platform/errors.h"
#include "xmlclient/answer_lines.h"
#include "xmlclient/transport.h"

namespace {

TVembaList& Ensure(std::unique_ptr<TVembaList>& list, const QString& name, const QString& subName = {})
{
    if (!list)
        list = std::make_unique<TVembaList>(name, subName);
    return *list;
}

TStringList& EnsureLines(std::unique_ptr<TStringList>& list)
{
    if (!list)
        list = std::make_unique<TStringList>();
    return *list;
}

template <class T>
T& EnsureObject(std::unique_ptr<T>& object)
{
    if (!object)
        object = std::make_unique<T>();
    return *object;
}

// The attributes of tag on line into the list, which is created first when missing.
void PA(const QString& line, const QString& tag, const QString& endMarker, std::unique_ptr<TVembaList>& list,
        const QString& name, const QString& subName = {})
{
    ParseAttributes(line, tag, endMarker, Ensure(list, name, subName), false);
}

// A one-line element such as <result ... /> on line into list, which is created first when missing.
void ReadElement(const QString& line, const QString& tag, std::unique_ptr<TVembaList>& list)
{
    static const QString end = QStringLiteral(" />");
    if (ContainsStr(line, tag))
        PA(line, tag, end, list, tag.mid(1));
}

// A one-line element such as <history ... /> on line as a sub-item of list, created first when missing.
void ReadSubElement(const QString& line, const QString& tag, std::unique_ptr<TVembaList>& list, const QString& name,
                    const QString& subName)
{
    static const QString end = QStringLiteral(" />");
    if (ContainsStr(line, tag))
        ParseSubItems(QStringList{line}, tag + QLatin1Char(' '), end, Ensure(list, name, subName).SubItems.get());
}

// The lines of a one-line block such as <agency><line>a</line><line>b</line></agency>: the part after
// the first '>' up to the closing text, then each text between the next '>' and the next "</line>".
void AddInlineLines(const QString& line, const QString& closing, TStringList& target)
{
    static const QString lineEnd = QStringLiteral("</line>");
    QString rest = line.mid(line.indexOf(QLatin1Char('>')) + 1);
    const qsizetype close = rest.indexOf(closing);
    if (close >= 0)
        rest.truncate(close);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(lineEnd);
        if (end < 0)
            break;
        const qsizetype open = rest.indexOf(QLatin1Char('>'));
        target.Add(open >= 0 && open < end ? rest.mid(open + 1, end - open - 1) : QString());
        rest = rest.mid(end + lineEnd.size());
    }
}

// The account or card elements of an accounts or cards block starting at line start; one entry
// per element from its opening line up to its closing line, added when the element ends. Returns
// the index of the line where the loop stopped (the block's closing line, or the answer's last).
template <class Entry>
qsizetype ReadPaymentEntries(const QStringList& lines, qsizetype start, qsizetype last, const QString& blockClose,
                             const QString& open, const QString& tag, const QString& close,
                             std::unique_ptr<TVembaList> Entry::*main, const QString& mainName, TStringList& target)
{
    static const QString holderTag = QStringLiteral("<holder");
    static const QString holderEnd = QStringLiteral(" />");
    std::unique_ptr<Entry> entry;
    qsizetype k = start + 1;
    for (; k < last && !ContainsStr(lines.at(k), blockClose); ++k) {
        const QString& line = lines.at(k);
        if (ContainsStr(line, open)) {
            // An element that never closed before the next one began is dropped.
            entry = std::make_unique<Entry>();
            PA(line, tag, QStringLiteral(">"), (*entry).*main, mainName);
        }
        if (!entry)
            continue;
        if (ContainsStr(line, holderTag))
            PA(line, holderTag, holderEnd, entry->Holder, QStringLiteral("holder"));
        if (ContainsStr(line, close))
            target.AddObject(QString(), std::move(entry));
    }
    return k;
}

const QString kSlashEnd = QStringLiteral(" />");
const QString kGt = QStringLiteral(">");
const QString kInfoClose = QStringLiteral("</info>");
const QString kAttachClose = QStringLiteral("</attachment>");

// The answer's lines; block loops read up to their closing line and never the answer's last line.
struct TAnswerLines {
    const QStringList& lines;
    qsizetype last;
};

// The one-line elements of the mask: each line naming one adds its attributes.
void ReadMaskElements(const QString& line, TQVDResponse& r)
{
    if (ContainsStr(line, QStringLiteral("info")))
        PA(line, QStringLiteral("<info"), kGt, r.Info, QStringLiteral("info"));
    if (ContainsStr(line, QStringLiteral("<admin")))
        PA(line, QStringLiteral("<admin"), QStringLiteral(" >"), r.Admin, QStringLiteral("<admin"));
    if (ContainsStr(line, QStringLiteral("login")))
        PA(line, QStringLiteral("<login"), kSlashEnd, r.Login, QStringLiteral("login"));
    if (ContainsStr(line, QStringLiteral("result")))
        PA(line, QStringLiteral("<result"), kSlashEnd, r.Result, QStringLiteral("result"));
    if (ContainsStr(line, QStringLiteral("operator")))
        PA(line, QStringLiteral("<operator"), kSlashEnd, r.Operator, QStringLiteral("operator"));
    if (ContainsStr(line, QStringLiteral("customer")))
        PA(line, QStringLiteral("<customer"), kSlashEnd, r.Customer, QStringLiteral("customer"));
}

void ReadServices(const TAnswerLines& a, const QString& line, TQVDResponse& r)
{
    // Once per line naming services: an answer with a start and an end line lists every
    // service twice; readers take the first itc entries.
    PA(line, QStringLiteral("<services"), kGt, r.Services, QStringLiteral("services"), QStringLiteral("service"));
    ParseSubItems(a.lines, QStringLiteral("<service "), kSlashEnd, r.Services->SubItems.get());
}

void ReadInfoLines(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    TStringList& infoLines = EnsureLines(r.InfoLines);
    for (qsizetype j = i + 1; j < a.last && !ContainsStr(a.lines.at(j), kInfoClose); ++j)
        infoLines.Add(LineText(a.lines.at(j)));
}

void ReadTravellers(const TAnswerLines& a, const QString& line, TQVDResponse& r)
{
    PA(line, QStringLiteral("<travellers"), kGt, r.Travellers, QStringLiteral("travellers"),
       QStringLiteral("traveller"));
    ParseSubItems(a.lines, QStringLiteral("<traveller "), kSlashEnd, r.Travellers->SubItems.get());
}

void ReadComment(const QString& line, TQVDResponse& r)
{
    // Only a comment on one line is read; the last line naming a comment decides.
    TVembaList& comment = Ensure(r.Comment, QStringLiteral("comment"));
    ClearObjects(comment);
    static const QString open = QStringLiteral("<comment>");
    const qsizetype from = line.indexOf(open);
    const qsizetype to = line.indexOf(QLatin1String("</comment>"));
    if (from >= 0 && to >= from + open.size()) {
        const QString text = line.mid(from + open.size(), to - from - open.size());
        if (!text.isEmpty())
            comment.Add(text);
    }
}

// Returns whether the attachment stays open after this line.
bool ReadAttachment(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    const QString& line = a.lines.at(i);
    // An attachment opened and closed on one line is empty and over: the info blocks after
    // it belong to the answer again.
    const bool closedHere = ContainsStr(line, kAttachClose);
    PA(line, QStringLiteral("<attachment"), kGt, r.Attachment, QStringLiteral("attachment"),
       QStringLiteral("attachment"));
    if (!closedHere) {
        auto block = std::make_unique<TStringList>();
        for (qsizetype j = i + 1; j < a.last && !ContainsStr(a.lines.at(j), kAttachClose); ++j)
            block->Add(LineText(a.lines.at(j)));
        if (!block->IsEmpty())
            r.Attachment->SubItems->Add(std::move(block));
    }
    return !closedHere;
}

void ReadInkasso(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    TQVDRespInkasso& inkasso = EnsureObject(r.Inkasso);
    for (qsizetype j = i + 1; j < a.last && !ContainsStr(a.lines.at(j), QStringLiteral("</inkasso>")); ++j) {
        const QString& l = a.lines.at(j);
        ReadElement(l, QStringLiteral("<holder"), inkasso.Holder);
        ReadElement(l, QStringLiteral("<account"), inkasso.Account);
        ReadElement(l, QStringLiteral("<cccard"), inkasso.CCCard);
        ReadElement(l, QStringLiteral("<detail"), inkasso.Detail);
    }
}

void ReadAmbraPaymentMoney(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    TQVDRespAmbraMask& mask = EnsureObject(r.AmbraMask);
    PA(a.lines.at(i), QStringLiteral("<AmbraPaymentMoney"), kGt, mask.PaymentMoney, QStringLiteral("AmbraPaymentMoney"));
    static const QString close = QStringLiteral("</AmbraPaymentMoney>");
    const qsizetype last = a.last;
    for (qsizetype j = i + 1; j < last && !ContainsStr(a.lines.at(j), close); ++j) {
        const QString& l = a.lines.at(j);
        ReadElement(l, QStringLiteral("<result"), mask.Result);
        ReadElement(l, QStringLiteral("<customer"), mask.Customer);
        if (ContainsStr(l, QStringLiteral("<accounts")))
            j = ReadPaymentEntries<TQVDRespAmbraMaskAccount>(
                a.lines, j, last, QStringLiteral("</accounts>"), QStringLiteral("<account "),
                QStringLiteral("<account"), QStringLiteral("</account>"), &TQVDRespAmbraMaskAccount::Account,
                QStringLiteral("account"), EnsureLines(mask.Accounts));
        // On the line where the account loop stopped, or on this line when there was none.
        if (j < last && ContainsStr(a.lines.at(j), QStringLiteral("<cccards")))
            j = ReadPaymentEntries<TQVDRespAmbraMaskCCCard>(
                a.lines, j, last, QStringLiteral("</cccards>"), QStringLiteral("<cccard "),
                QStringLiteral("<cccard"), QStringLiteral("</cccard>"), &TQVDRespAmbraMaskCCCard::CCCard,
                QStringLiteral("cccard"), EnsureLines(mask.CCCards));
        if (j >= last)
            break;
    }
}

void ReadAmbraPaymentCustomerList(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    TQVDRespAmbraMask& mask = EnsureObject(r.AmbraMask);
    PA(a.lines.at(i), QStringLiteral("<AmbraPaymentCustomerList"), kGt, mask.CustomerList,
       QStringLiteral("AmbraPaymentCustomerList"));
    static const QString close = QStringLiteral("</AmbraPaymentCustomerList>");
    for (qsizetype j = i + 1; j < a.last && !ContainsStr(a.lines.at(j), close); ++j) {
        const QString& l = a.lines.at(j);
        ReadElement(l, QStringLiteral("<result"), mask.Result);
        ReadElement(l, QStringLiteral("<customer"), mask.Customer);
        ReadSubElement(l, QStringLiteral("<customerdesc"), mask.CustomerDesc, QStringLiteral("customer"),
                       QStringLiteral("customer"));
    }
}

void ReadAmbraPaymentDetail(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    TQVDRespAmbraMask& mask = EnsureObject(r.AmbraMask);
    PA(a.lines.at(i), QStringLiteral("<AmbraPaymentDetail"), kGt, mask.PaymentDetail, QStringLiteral("AmbraPaymentDetail"));
    static const QString close = QStringLiteral("</AmbraPaymentDetail>");
    for (qsizetype j = i + 1; j < a.last && !ContainsStr(a.lines.at(j), close); ++j) {
        const QString& l = a.lines.at(j);
        ReadElement(l, QStringLiteral("<result"), mask.Result);
        ReadElement(l, QStringLiteral("<details"), mask.Details);
        ReadSubElement(l, QStringLiteral("<history"), mask.Payments, QStringLiteral("payments"),
                       QStringLiteral("history"));
    }
}

// A confirmdetails block from its opening line j; returns the line where it stopped.
qsizetype ReadConfirmDetails(const TAnswerLines& a, qsizetype j, TQVDRespConfirm& confirm)
{
    static const QString detailsClose = QStringLiteral("/confirmdetails>");
    const QString& l = a.lines.at(j);
    const QString pnr = GetAttrText(l, QStringLiteral("pnr"));
    TStringList& details = EnsureLines(confirm.Details);
    TStringList& detailLines = EnsureLines(confirm.DetailLines);
    // A details block closed on its own line has no lines; reading on would take the next
    // block's lines for this one.
    if (ContainsStr(l, detailsClose))
        return j;
    auto block = std::make_unique<TStringList>();
    qsizetype k = j + 1;
    for (; k < a.last && !ContainsStr(a.lines.at(k), detailsClose); ++k) {
        const QString text = LineText(a.lines.at(k));
        block->Add(text);
        detailLines.Add(text);
    }
    if (!block->Text().isEmpty())
        details.AddObject(pnr, std::move(block));
    return k;
}

void ReadConfirmation(const TAnswerLines& a, qsizetype i, TQVDResponse& r)
{
    TQVDRespConfirm& confirm = EnsureObject(r.Confirm);
    static const QString close = QStringLiteral("</confirmation>");
    for (qsizetype j = i + 1; j < a.last && !ContainsStr(a.lines.at(j), close); ++j) {
        const QString& l = a.lines.at(j);
        ReadElement(l, QStringLiteral("<confirmheader"), confirm.Header);
        if (ContainsStr(l, QStringLiteral("<agency")))
            AddInlineLines(l, QStringLiteral("</agency>"), EnsureLines(confirm.Agency));
        if (ContainsStr(l, QStringLiteral("<confirminfo")))
            AddInlineLines(l, QStringLiteral("</confirminfo>"), EnsureLines(confirm.Info));
        if (ContainsStr(l, QStringLiteral("<confirmremark")))
            AddInlineLines(l, QStringLiteral("</confirmremark>"), EnsureLines(confirm.Remark));
        if (ContainsStr(l, QStringLiteral("<confirmdetails"))) {
            const qsizetype stopped = ReadConfirmDetails(a, j, confirm);
            if (stopped != j) {
                j = stopped;
                if (j >= a.last)
                    break;
            }
        }
        ReadElement(l, QStringLiteral("<confirmextra"), confirm.Extra);
    }
}

}  // namespace

TQVDRespAmbraMaskAccount* TQVDRespAmbraMask::AccountAt(int index) const
{
    if (!Accounts || index < 0 || index >= Accounts->Count())
        return nullptr;
    return Accounts->ObjectAs<TQVDRespAmbraMaskAccount>(index);
}

TQVDRespAmbraMaskCCCard* TQVDRespAmbraMask::CCCardAt(int index) const
{
    if (!CCCards || index < 0 || index >= CCCards->Count())
        return nullptr;
    return CCCards->ObjectAs<TQVDRespAmbraMaskCCCard>(index);
}

void ParseQVDResponse(const QString& Answer, TQVDResponse* Response)
{
    if (!Response)
        throw PlatformError(kNoQVDResponseText);
    TQVDResponse& r = *Response;
    r.SetRaw(Answer);

    const QStringList lines = SplitLines(Answer);
    const TAnswerLines a{lines, lines.size() - 1};
    bool inAttachment = false;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        ReadMaskElements(line, r);
        if (ContainsStr(line, QStringLiteral("services")))
            ReadServices(a, line, r);
        if (ContainsStr(line, QStringLiteral("<info")) && !inAttachment)
            ReadInfoLines(a, i, r);
        if (ContainsStr(line, QStringLiteral("travellers")))
            ReadTravellers(a, line, r);
        if (ContainsStr(line, QStringLiteral("comment")))
            ReadComment(line, r);
        if (ContainsStr(line, kAttachClose))
            inAttachment = false;
        if (ContainsStr(line, QStringLiteral("<attachment")))
            inAttachment = ReadAttachment(a, i, r);
        if (ContainsStr(line, QStringLiteral("<inkasso>")))
            ReadInkasso(a, i, r);
        if (ContainsStr(line, QStringLiteral("<AmbraPaymentMoney")))
            ReadAmbraPaymentMoney(a, i, r);
        if (ContainsStr(line, QStringLiteral("<AmbraPaymentCustomerList")))
            ReadAmbraPaymentCustomerList(a, i, r);
        if (ContainsStr(line, QStringLiteral("<AmbraPaymentDetail")))
            ReadAmbraPaymentDetail(a, i, r);
        if (ContainsStr(line, QStringLiteral("<confirmation>")))
            ReadConfirmation(a, i, r);
    }
}
