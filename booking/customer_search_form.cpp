/*
 * Shows the customer-search answer for editing and turns the edited fields into the next request's
 * payment mask. Fill keeps pointers to the answer and the request; the button handlers then have
 * BuildReply merge the fields into the answer's raw block, and accept() ends the modal loop so
 * that the caller can go on with the request. The paging buttons differ from btnSenden only in the
 * page number they pass, which ShowCustomerList took from the answer.
 */
#include "booking/customer_search_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "xmlclient/payment_mask_reader.h"

namespace {

// Text that is no number, or one too large for int, gives 0: "3" becomes 3, an empty text 0.
int PageNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

TfrmKCMaske::TfrmKCMaske(QWidget* parent) : TPaymentFormBase(QStringLiteral("Kunden-Suche"), 870, 640, parent)
{
    setObjectName(QStringLiteral("frmKCMaske"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(stTxt);

    auto* grid = new QGridLayout;
    dfprc = AddProcessRow(this, grid, {PlainLabel(QStringLiteral("Agt:"), this)});
    // The fields start in grid row 1, below the process row; the returned row is where the form
    // continues, with dfZeile4 there and the position one row further down.
    int row = AddCustomerFields(this, grid, 1, false, Customer);
    // Neither filled nor sent: the uncaptioned row and the position.
    grid->addWidget(FormEdit(this, QStringLiteral("dfZeile4"), 300), row++, 1);
    grid->addWidget(PlainLabel(QStringLiteral("Position:"), this), row, 0);
    grid->addWidget(FormEdit(this, QStringLiteral("dfPosition"), 110), row, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);

    auto* list = new QGridLayout;
    const char* headers[] = {"S", "KD-Nr.", "Anr., Name, Vorname, Land, PLZ, Ort, Strasse"};
    for (int i = 0; i < 3; ++i) {
        ListHeader[size_t(i)] = PlainLabel(QString::fromUtf8(headers[i]), this);
        ListHeader[size_t(i)]->hide();
        list->addWidget(ListHeader[size_t(i)], 0, i);
    }
    // Grid row 0 belongs to the captions and the object names count from 1, so n = 0 is dfsel1 in
    // grid row 1.
    for (int n = 0; n < kCustomerListRows; ++n) {
        dfsel[size_t(n)] = FormEdit(this, QStringLiteral("dfsel%1").arg(n + 1), 28, true, 1);
        dfcsn[size_t(n)] = ShowEdit(this, QStringLiteral("dfcsn%1").arg(n + 1), 110);
        dfcst[size_t(n)] = ShowEdit(this, QStringLiteral("dfcst%1").arg(n + 1));
        list->addWidget(dfsel[size_t(n)], n + 1, 0);
        list->addWidget(dfcsn[size_t(n)], n + 1, 1);
        list->addWidget(dfcst[size_t(n)], n + 1, 2);
    }
    list->setColumnStretch(2, 1);
    outer->addLayout(list);
    outer->addStretch(1);

    auto* paging = new QHBoxLayout;
    btnzurueck = FormButton(this, "btnzurueck", QStringLiteral("Zurück"));
    btnVor = FormButton(this, "btnVor", QStringLiteral("Vor"));
    paging->addStretch(1);
    paging->addWidget(btnzurueck);
    paging->addWidget(btnVor);
    outer->addLayout(paging);

    btnUebersicht = FormButton(this, "btnUebersicht", QStringLiteral("Übersicht"));
    btnMenue = FormButton(this, "btnMenue", QStringLiteral("Menü"));
    // BottomButtons hands its buttons back through this struct. It has to run before the OnClick
    // lines, because btnSenden and btnSchliessen have no value until then.
    TFormButtons bottom;
    outer->addLayout(BottomButtons(this, {btnUebersicht, btnMenue}, bottom));
    btnDrucken = bottom.Drucken;
    btnSenden = bottom.Senden;
    btnSchliessen = bottom.Schliessen;

    OnClick(btnSenden, [this] { btnSendenClick(); });
    OnClick(btnSchliessen, [this] { btnSchliessenClick(); });
    OnClick(btnMenue, [this] { btnMenueClick(); });
    OnClick(btnUebersicht, [this] { btnUebersichtClick(); });
    OnClick(btnVor, [this] { btnVorClick(); });
    OnClick(btnzurueck, [this] { btnzurueckClick(); });
}

// Neither object is copied or owned: both must outlive the form's use, since the button handlers
// read the answer and write the request later. An answer without a result text leaves stTxt
// unchanged.
void TfrmKCMaske::Fill(const TQVDResponse& response, TQVDRequest& request)
{
    FResponse = &response;
    FRequest = &request;
    const TCustomerSearchAnswer a = ReadCustomerSearch(response);
    if (a.Result)
        stTxt->setText(*a.Result);
    FillCustomerFields(Customer, a.Customer);
    ShowCustomerList(response);
}

void TfrmKCMaske::FillMask(const TQVDResponse& response, TQVDRequest& request)
{
    Fill(response, request);
    // Blocks until the form is closed; by then the handler of the clicked button has already
    // changed the request.
    exec();
}

void TfrmKCMaske::ClearCustomerList()
{
    for (int n = 0; n < kCustomerListRows; ++n)
        for (TReplyEdit* e : {dfsel[size_t(n)], dfcsn[size_t(n)], dfcst[size_t(n)]}) {
            e->clear();
            e->hide();
        }
}

void TfrmKCMaske::ShowCustomerList(const TQVDResponse& response)
{
    ClearCustomerList();
    const TCustomerSearchAnswer a = ReadCustomerSearch(response);
    if (a.Rows.empty())
        return;
    for (QLabel* h : ListHeader)
        h->show();
    // The index goes straight into the fixed arrays, so the answer may hold at most
    // kCustomerListRows rows.
    for (size_t n = 0; n < a.Rows.size(); ++n) {
        dfsel[n]->setText(a.Rows[n].Sel.toUpper());
        dfcsn[n]->setText(a.Rows[n].Csn);
        dfcst[n]->setText(a.Rows[n].Cst);
        for (TReplyEdit* e : {dfsel[n], dfcsn[n], dfcst[n]})
            e->show();
    }
    // Visibility follows the text, the page its number: Sbv "3" with an empty Sbz shows only
    // btnVor, with VorPage 3 and ZurueckPage 0.
    btnVor->setVisible(!a.Sbv.isEmpty());
    VorPage = PageNumber(a.Sbv);
    btnzurueck->setVisible(!a.Sbz.isEmpty());
    ZurueckPage = PageNumber(a.Sbz);
}

TCustomerSearchValues TfrmKCMaske::ReadValues() const
{
    TCustomerSearchValues v;
    v.Customer = ReadCustomerFields(Customer);
    // Hidden rows are read as well; ClearCustomerList emptied them, so they give empty marks.
    // Customer number and text are display only and are not read back.
    for (size_t n = 0; n < dfsel.size(); ++n)
        v.Sel[n] = dfsel[n]->text();
    return v;
}

void TfrmKCMaske::BuildReply(const TQVDResponse& response, const QString& pageNo)
{
    if (!FRequest)
        return;   // the chain always hands its request over
    // Emptied first, so that if building the reply throws, no mask of an earlier step stays in the
    // request.
    FRequest->SetPaymentMask(QString());
    FRequest->SetPaymentMask(CustomerSearchReply(response.Raw, ReadValues(), pageNo));
}

void TfrmKCMaske::btnSendenClick()
{
    if (FResponse)
        BuildReply(*FResponse, QString());
    accept();
}

void TfrmKCMaske::btnMenueClick()
{
    // The same reply as btnSendenClick builds, without a page number; only the action code
    // differs, "KU" here and "KE" in btnUebersichtClick.
    if (FResponse)
        BuildReply(*FResponse, QString());
    if (FRequest)
        SetActionCode(*FRequest, QStringLiteral("KU"));
    accept();
}

void TfrmKCMaske::btnUebersichtClick()
{
    if (FResponse)
        BuildReply(*FResponse, QString());
    if (FRequest)
        SetActionCode(*FRequest, QStringLiteral("KE"));
    accept();
}

void TfrmKCMaske::btnSchliessenClick()
{
    // Closing drops the edits by leaving an empty mask. The dialog is accepted here too, so its
    // result does not tell closing from sending; only the request does.
    if (FRequest)
        FRequest->SetPaymentMask(QString());
    accept();
}

// A page request goes out at once: the form closes and the chain sends it.
void TfrmKCMaske::btnVorClick()
{
    // Edits and marks travel with the page request, because BuildReply reads all fields: VorPage 3
    // passes "3" along with them.
    if (FResponse)
        BuildReply(*FResponse, QString::number(VorPage));
    accept();
}

void TfrmKCMaske::btnzurueckClick()
{
    if (FResponse)
        BuildReply(*FResponse, QString::number(ZurueckPage));
    accept();
}

void TfrmKCMaske::keyPressEvent(QKeyEvent* event)
{
    // Enter sends only while the form itself has the focus; a field's Enter does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (!focus || focus == this)
            Guarded([this] { btnSendenClick(); });
        // Accepted in either case and kept from the base class, since a dialog's own Enter
        // handling could press a default button while the user is in a field.
        event->accept();
        return;
    }
    TPaymentFormBase::keyPressEvent(event);
}
