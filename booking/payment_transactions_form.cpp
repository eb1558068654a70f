/*
 * Shows a customer's payment cards and accounts for editing and turns the fields back into a
 * reply. FillMask comes first: it keeps the request and the holder pointers, loads the answer into
 * the fields and, if asked, runs the dialog. Apart from Schliessen, the click handlers go through
 * SendRequest, which reads the fields with ReadValues and stores the finished reply in the
 * request; some then change the action code. Row n of the answer, of the fields and of the reply
 * belong together by index.
 */
#include "booking/payment_transactions_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "xmlclient/payment_mask_reader.h"

namespace {

// Makes a bold column heading; fromUtf8 is needed for headings such as "Gültig bis".
QLabel* Head(QWidget* parent, const char* text)
{
    QLabel* l = PlainLabel(QString::fromUtf8(text), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// Takes no request, unlike a form that is bound to one at construction; until FillMask supplies
// it, the click handlers only close the form.
TfrmKXMaske::TfrmKXMaske(QWidget* parent) : TPaymentFormBase(QStringLiteral("Kunden-Zahlungsverkehr"), 862, 606, parent)
{
    setObjectName(QStringLiteral("frmKXMaske"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    outer->addWidget(stTxt);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    // The fields after "c/o" and "Position:" are neither filled nor sent.
    dfprc = AddProcessRow(this, grid,
                          {PlainLabel(QStringLiteral("Agt:"), this), PlainLabel(QStringLiteral("c/o"), this),
                           FormEdit(this, QStringLiteral("dfCo"), 160), PlainLabel(QStringLiteral("Position:"), this),
                           FormEdit(this, QStringLiteral("dfPosition"), 80)});
    // The next free row is not needed, because nothing else goes into this grid.
    AddCustomerFields(this, grid, 1, true, Customer);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);

    auto* cards = new QGridLayout;
    cards->setVerticalSpacing(2);
    const char* cardHeads[] = {"S", "Zart", "Karten-Nr.", "Gültig bis", "Status", "Kond.", "Inh."};
    // The card number has one heading over four fields, so heading 2 spans columns 2 to 5 and the
    // next one starts at column 6. The cells below use the same column numbers.
    const int cardCols[] = {0, 1, 2, 6, 7, 8, 9};
    for (int i = 0; i < 7; ++i)
        cards->addWidget(Head(this, cardHeads[i]), 0, cardCols[i], 1, i == 2 ? 4 : 1);
    // Object names count from 1, and grid row 0 holds the headings, so index n goes to row n + 1.
    // For n = 1 and p = 2 the number field is "dfccnb23" in row 2, column 4.
    for (int n = 0; n < kCardRows; ++n) {
        TCardFields& c = Cards[size_t(n)];
        const QString k = QString::number(n + 1);
        c.cac = FormEdit(this, QStringLiteral("dfccac") + k, 28, true);
        c.ccv = FormEdit(this, QStringLiteral("dfcccv") + k, 40, true);
        for (int p = 0; p < 4; ++p)
            c.cnb[size_t(p)] = FormEdit(this, QStringLiteral("dfccnb%1%2").arg(n + 1).arg(p + 1), 50, false, 4);
        c.vnt = FormEdit(this, QStringLiteral("dfcvnt") + k, 50, false, 4);
        // Only shows a value, yet ReadValues reads it back along with the other fields.
        c.inh = ShowEdit(this, QStringLiteral("dfcinh") + k, 30);
        cards->addWidget(c.cac, n + 1, 0);
        cards->addWidget(c.ccv, n + 1, 1);
        for (int p = 0; p < 4; ++p)
            cards->addWidget(c.cnb[size_t(p)], n + 1, 2 + p);
        cards->addWidget(c.vnt, n + 1, 6);
        cards->addWidget(c.inh, n + 1, 9);
    }
    cards->setColumnMinimumWidth(7, 60);   // "Status" and "Kond." have no fields
    cards->setColumnMinimumWidth(8, 60);
    // Column 10 is empty and takes the spare width.
    cards->setColumnStretch(10, 1);
    outer->addLayout(cards);

    auto* accounts = new QGridLayout;
    accounts->setVerticalSpacing(2);
    const char* accountHeads[] = {"S", "Zart", "Konto-Nr", "BLZ", "Bank", "Ort", "Inh."};
    for (int i = 0; i < 7; ++i)
        accounts->addWidget(Head(this, accountHeads[i]), 0, i);
    for (int n = 0; n < kAccountRows; ++n) {
        TAccountFields& a = Accounts[size_t(n)];
        const QString k = QString::number(n + 1);
        a.cac = FormEdit(this, QStringLiteral("dfacac") + k, 28, true);
        a.ccv = FormEdit(this, QStringLiteral("dfaccv") + k, 40);
        a.ano = FormEdit(this, QStringLiteral("dfaano") + k, 120);
        a.bcd = FormEdit(this, QStringLiteral("dfabcd") + k, 90);
        a.bnm = FormEdit(this, QStringLiteral("dfabnm") + k, 180);
        a.bct = FormEdit(this, QStringLiteral("dfabct") + k, 140);
        a.inh = ShowEdit(this, QStringLiteral("dfainh") + k, 30);
        // Same order as accountHeads, because the index is also the column: index 2 puts ano under
        // "Konto-Nr".
        TReplyEdit* row[] = {a.cac, a.ccv, a.ano, a.bcd, a.bnm, a.bct, a.inh};
        for (int i = 0; i < 7; ++i)
            accounts->addWidget(row[i], n + 1, i);
    }
    accounts->setColumnStretch(7, 1);
    outer->addLayout(accounts);

    auto* agency = new QHBoxLayout;
    // The label of dfpag follows its field, while those of dfdoa and dfdoc come before theirs.
    dfpag = FormEdit(this, QStringLiteral("dfpag"), 28, true);
    dfdoa = FormEdit(this, QStringLiteral("dfdoa"), 28);
    dfdoc = FormEdit(this, QStringLiteral("dfdoc"), 28);
    agency->addWidget(dfpag);
    agency->addWidget(PlainLabel(QStringLiteral("AGT"), this));
    agency->addWidget(PlainLabel(QStringLiteral("Inkasso durch Reisebüro"), this));
    agency->addSpacing(30);
    agency->addWidget(PlainLabel(QStringLiteral("Unterlagen:"), this));
    agency->addWidget(PlainLabel(QStringLiteral("Reisebüro"), this));
    agency->addWidget(dfdoa);
    agency->addWidget(PlainLabel(QStringLiteral("Kunde"), this));
    agency->addWidget(dfdoc);
    agency->addStretch(1);
    outer->addLayout(agency);
    outer->addStretch(1);

    btnInhaber = FormButton(this, "btnInhaber", QStringLiteral("Inhaber"));
    // Stays off unless the answer read in FillMask switches it on.
    btnInhaber->setEnabled(false);
    btnUebersicht = FormButton(this, "btnUebersicht", QStringLiteral("Übersicht"));
    btnMenue = FormButton(this, "btnMenue", QStringLiteral("Menü"));
    TFormButtons bottom;
    outer->addLayout(BottomButtons(this, {btnInhaber, btnUebersicht, btnMenue}, bottom));
    btnDrucken = bottom.Drucken;
    btnSenden = bottom.Senden;
    btnSchliessen = bottom.Schliessen;
    btnSenden->setDefault(true);

    OnClick(btnSenden, [this] { btnSendenClick(); });
    OnClick(btnUebersicht, [this] { btnUebersichtClick(); });
    OnClick(btnMenue, [this] { btnMenueClick(); });
    OnClick(btnInhaber, [this] { btnInhaberClick(); });
    OnClick(btnSchliessen, [this] { btnSchliessenClick(); });
}

// Keeps the address of request, which must therefore live as long as buttons can be clicked. With
// showForm false the fields are filled without running the dialog, and ReadRequest can be called
// straight afterwards.
void TfrmKXMaske::FillMask(const TQVDResponse& response, TQVDRequest& request, bool showForm)
{
    FRequest = &request;
    const TTransactionsAnswer a = ReadTransactions(response);
    // Without this group the four fields keep the text they had.
    if (a.Money) {
        dfprc->setText(a.Money->value(QStringLiteral("prc")));
        dfdoa->setText(a.Money->value(QStringLiteral("doa")));
        dfdoc->setText(a.Money->value(QStringLiteral("doc")));
        dfpag->setText(a.Money->value(QStringLiteral("pag")));
    }
    if (a.Result)
        stTxt->setText(*a.Result);
    FillCustomerFields(Customer, a.Customer);
    // Only the answer's size limits n, so it must not hold more rows than Accounts; the same goes
    // for the cards below.
    for (size_t n = 0; n < a.Accounts.size(); ++n) {
        const TAccountRow& v = a.Accounts[n];
        const TAccountFields& f = Accounts[n];
        f.cac->setText(v.Cac);
        // A fixed value, not one from the answer. It is set in each row the loop reaches, and
        // ReadValues passes it on as Zart.
        f.ccv->setText(QStringLiteral("L"));
        f.ano->setText(v.Ano);
        f.bcd->setText(v.Bcd);
        f.bnm->setText(v.Bnm);
        f.bct->setText(v.Bct);
        f.inh->setText(v.Inh);
        // Leaves out cac, so a locked row can still be marked. The flag is set in both directions:
        // a later answer with ReadOnly false unlocks the row.
        for (TReplyEdit* e : {f.ccv, f.ano, f.bcd, f.bnm, f.bct})
            e->setReadOnly(v.ReadOnly);
    }
    for (size_t n = 0; n < a.Cards.size(); ++n) {
        const TCardRow& v = a.Cards[n];
        const TCardFields& f = Cards[n];
        f.cac->setText(v.Cac);
        f.ccv->setText(v.Ccv);
        // All four parts of the number share the row's lock, together with ccv and vnt; cac stays
        // open here as well.
        for (size_t p = 0; p < 4; ++p) {
            f.cnb[p]->setText(v.Cnb[p]);
            f.cnb[p]->setReadOnly(v.ReadOnly);
        }
        f.vnt->setText(v.Validity);
        f.inh->setText(v.Inh);
        f.ccv->setReadOnly(v.ReadOnly);
        f.vnt->setReadOnly(v.ReadOnly);
    }
    // Copies the pointers, not the lists behind them; those must still exist when ReadRequest
    // builds the reply.
    FHolders = a.Holders;
    // If the answer says nothing about the button, its state is left unchanged.
    if (a.HolderButton)
        btnInhaber->setEnabled(*a.HolderButton);
    if (showForm)
        exec();
}

TTransactionsValues TfrmKXMaske::ReadValues() const
{
    TTransactionsValues v;
    v.Pag = dfpag->text();
    v.Doa = dfdoa->text();
    v.Doc = dfdoc->text();
    v.Prc = dfprc->text();
    v.Customer = ReadCustomerFields(Customer);
    for (size_t n = 0; n < Accounts.size(); ++n) {
        const TAccountFields& f = Accounts[n];
        // Filled by position in the order Cac, Zart, Ano, Bcd, Bnm, Bct, Inh, so ccv ends up in
        // Zart. All members are strings, so the compiler would not notice two swapped values.
        v.Accounts[n] = {f.cac->text(), f.ccv->text(), f.ano->text(), f.bcd->text(),
                         f.bnm->text(), f.bct->text(), f.inh->text()};
    }
    for (size_t n = 0; n < Cards.size(); ++n) {
        const TCardFields& f = Cards[n];
        // Must be a reference; values written to a copy would not reach v.
        TCardValues& c = v.Cards[n];
        c.Cac = f.cac->text();
        c.Ccv = f.ccv->text();
        for (size_t p = 0; p < 4; ++p)
            c.Cnb[p] = f.cnb[p]->text();
        c.Validity = f.vnt->text();
        c.Inh = f.inh->text();
    }
    return v;
}

// Writes to the request passed in, not to FRequest, and changes neither the fields nor the action
// code.
void TfrmKXMaske::ReadRequest(TQVDRequest& request) const
{
    request.SetPaymentMask(TransactionsReply(ReadValues(), FHolders));
}

// Despite the name, nothing is transmitted here; the reply is only stored in the request. Without
// a request the call does nothing.
void TfrmKXMaske::SendRequest()
{
    if (!FRequest)
        return;
    // Cleared before the reply is built: if building it throws, no earlier mask is left in the
    // request. OnClick then shows the error and accept() is not reached, so the form stays open.
    FRequest->SetPaymentMask(QString());
    ReadRequest(*FRequest);
}

void TfrmKXMaske::btnSendenClick()
{
    // Leaves the action code as it is, unlike the three handlers that follow.
    SendRequest();
    accept();
}

void TfrmKXMaske::btnUebersichtClick()
{
    SendRequest();
    // Checked again because SendRequest returns silently when there is no request. The code is set
    // after the reply, so a failed reply leaves the old code in place.
    if (FRequest)
        SetActionCode(*FRequest, QStringLiteral("KE"));
    accept();
}

void TfrmKXMaske::btnMenueClick()
{
    SendRequest();
    if (FRequest)
        SetActionCode(*FRequest, QStringLiteral("KU"));
    accept();
}

void TfrmKXMaske::btnInhaberClick()
{
    SendRequest();
    if (FRequest)
        SetActionCode(*FRequest, QStringLiteral("KI"));
    accept();
}

void TfrmKXMaske::btnSchliessenClick()
{
    // Does not read the fields, so whatever the user typed is dropped.
    if (FRequest)
        FRequest->SetPaymentMask(QString());
    accept();
}
