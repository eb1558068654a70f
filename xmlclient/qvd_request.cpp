#include "xmlclient/qvd_request.h"

TQVDRequest::TQVDRequest()
{
    Toc.clear();
    Mst.clear();
    Bst.clear();
}

void TQVDRequest::GetXml(QString& Text) const
{
    Text = Operator + Services + Customer + Travellers + Attachment + Comment;
}

QString TQVDRequest::GetXml() const
{
    QString text;
    GetXml(text);
    return text;
}

namespace {

// A comment element that holds a wish; the element the mask writes for an empty wish holds none.
bool CarriesWish(const QString& comment)
{
    return !comment.isEmpty() && comment != QLatin1String("<comment></comment>");
}

}  // namespace

QString BuildAdminXML(const TQVDRequest& Request)
{
    const TQVDAdminParams& a = Request.Admin;
    QString content;
    content += QStringLiteral("<admin typ=\"%1\" sub=\"%2\" opt=\"%3\" bkc=\"%4\" bmc=\"%5\" tml=\"%6\" prd=\"%7\" rem=\"%8\">")
                   .arg(a.Typ, a.Sub, a.Opt, a.Bkc, a.Bmc, a.Tml, a.Prd, a.Rem);
    content += Request.Operator;
    content += Request.Services;
    content += Request.Customer;
    content += Request.Travellers;
    content += Request.Attachment;
    // The customer's wish goes with the mask, in the order of the saved mask; without a wish the
    // request stays as it always was.
    if (CarriesWish(Request.Comment))
        content += Request.Comment;
    if (Request.Inkasso) {
        // The service reads the block in this order, which is not the order of the fields.
        const TQVDInkasso& i = *Request.Inkasso;
        content += QLatin1String("<inkasso>");
        content += i.Holder;
        content += i.Account;
        content += i.CCCard;
        content += i.Detail;
        content += QLatin1String("</inkasso>");
    }
    content += Request.PaymentMask;
    content += Request.Mask;
    content += QLatin1String("</admin>");
    return QvdEnvelopeFormEncoded(Request.Header, content);
}
