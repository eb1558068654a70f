/*
 * Provides two modal dialogs that report back through the request they were given. The overview
 * copies the values read from an answer into labels, and its buttons set the payment mask and, for
 * KX and Menü, the next action code. The menu offers three entries and writes only the mask; the
 * code for the filled entry comes from Choice(), which the caller has to read while the form still
 * exists. In both forms the handlers end with accept(), so the difference between them lies in
 * what the request holds afterwards.
 */
#include "booking/payment_overview_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "booking/payment_form_parts.h"
#include "booking/payment_reply.h"
#include "ui/exception_guard.h"
#include "xmlclient/payment_mask_reader.h"

namespace {

// A value label shows its attribute name until it is filled.
QLabel* Value(QWidget* parent, const QString& name, const QString& design)
{
    QLabel* l = PlainLabel(design, parent, name);
    l->setFrameShape(QFrame::StyledPanel);
    // Keeps the frame visible as a box even when the text set later is short or empty.
    l->setMinimumWidth(70);
    return l;
}

QLabel* Caption(QWidget* parent, const QString& text)
{
    QLabel* l = PlainLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TfrmKEMaske::TfrmKEMaske(TQVDRequest& request, QWidget* parent)
    : TPaymentFormBase(QStringLiteral("Kunden-Zahlungsübersicht"), 870, 640, parent), FRequest(request)
{
    setObjectName(QStringLiteral("frmKEMaske"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(stTxt);

    auto* head = new QGridLayout;
    dfprc = Value(this, QStringLiteral("dfprc"), QStringLiteral("prc"));
    head->addWidget(Caption(this, QStringLiteral("Vorg.:")), 0, 0);
    head->addWidget(dfprc, 0, 1);
    head->addWidget(Caption(this, QStringLiteral("Datum Festbuchung:")), 0, 2);
    head->addWidget(Caption(this, QStringLiteral("Agt:")), 0, 3);
    // Column 4 holds no widget and takes the spare width, which keeps the head fields together on
    // the left.
    head->setColumnStretch(4, 1);
    outer->addLayout(head);

    auto* details = new QGridLayout;
    // The three arrays run in parallel. Index 0 gives the caption "Hin", the object name "dfvnd"
    // with the placeholder "vnd", and the member dfvnd. An entry added to one array must be added
    // to the others, to the loop limit and to the lists in Fill.
    const char* detailNames[] = {"vnd", "bsd", "amo", "fee", "tot", "cur"};
    const char* detailCaptions[] = {"Hin", "Rück", "Gesamtpreis", "Gebühren", "Rechnungssumme", "WAE"};
    // Holds the addresses of the member pointers, because the labels do not exist yet and the loop
    // assigns them.
    QLabel** detailFields[] = {&dfvnd, &dfbsd, &dfamo, &dffee, &dftot, &dfcur};
    for (int i = 0; i < 6; ++i) {
        // The captions contain umlauts and need fromUtf8; read as Latin-1, "Rück" would show two
        // wrong characters in place of the ü. The attribute names are plain ASCII.
        details->addWidget(Caption(this, QString::fromUtf8(detailCaptions[i])), 0, i);
        *detailFields[i] = Value(this, QStringLiteral("df") + QLatin1String(detailNames[i]), QLatin1String(detailNames[i]));
        details->addWidget(*detailFields[i], 1, i);
    }
    details->addWidget(Caption(this, QStringLiteral("Sonstiges")), 0, 6);
    outer->addLayout(details);

    auto* history = new QGridLayout;
    const char* historyCaptions[] = {"Fällig", "Text", "Gezahlter Betrag", "Offener Betrag", "Zahlungsart",
                                     "Kunden-Nr.", "WAE", "S"};
    for (int i = 0; i < 8; ++i)
        history->addWidget(Caption(this, QString::fromUtf8(historyCaptions[i])), 0, i);
    // Seven names stand under eight captions: the last column, "S", gets no cells.
    const char* historyNames[] = {"dat", "pti", "dpt", "due", "ptp", "csn", "cur"};
    for (int r = 0; r < 2; ++r) {
        THistoryRow& row = History[size_t(r)];
        QLabel** cells[] = {&row.dat, &row.pti, &row.dpt, &row.due, &row.ptp, &row.csn, &row.cur};
        // Cells are hidden from the start, so a row without data shows no placeholders. For r = 1
        // and i = 0 the label is "dfdat2" in grid row 2, since row 0 holds the captions.
        for (int i = 0; i < 7; ++i) {
            *cells[i] = Value(this, QStringLiteral("df%1%2").arg(QLatin1String(historyNames[i])).arg(r + 1),
                              QLatin1String(historyNames[i]));
            (*cells[i])->hide();
            history->addWidget(*cells[i], r + 1, i);
        }
    }
    history->setColumnStretch(1, 1);
    outer->addLayout(history);
    outer->addStretch(1);

    btnKX = FormButton(this, "btnKX", QStringLiteral("KX"));
    btnMenue = FormButton(this, "btnMenue", QStringLiteral("Menü"));
    TFormButtons bottom;
    outer->addLayout(BottomButtons(this, {btnKX, btnMenue}, bottom));
    btnDrucken = bottom.Drucken;
    btnSenden = bottom.Senden;
    btnSchliessen = bottom.Schliessen;
    btnSenden->setDefault(true);

    OnClick(btnKX, [this] { btnKXClick(); });
    OnClick(btnMenue, [this] { btnMenueClick(); });
    OnClick(btnSenden, [this] { btnSendenClick(); });
    OnClick(btnSchliessen, [this] { btnSchliessenClick(); });
}

// Copies only what the answer contains. A missing result, process value or details group leaves
// the labels concerned untouched, so on a new form they still show their placeholders.
void TfrmKEMaske::Fill(const TQVDResponse& response)
{
    const TPaymentOverview o = ReadPaymentOverview(response);
    if (o.Result)
        stTxt->setText(*o.Result);
    if (o.Prc)
        dfprc->setText(*o.Prc);
    if (o.Details) {
        // Must keep the same order as the fields array below, as the two are matched by index.
        const char* names[] = {"vnd", "bsd", "amo", "fee", "tot", "cur"};
        QLabel* fields[] = {dfvnd, dfbsd, dfamo, dffee, dftot, dfcur};
        for (int i = 0; i < 6; ++i)
            fields[i]->setText(o.Details->value(QLatin1String(names[i])));
    }
    // Both limits matter: with five rows in the answer only the first two are shown, and with one
    // row the second line stays hidden.
    for (size_t r = 0; r < o.Rows.size() && r < History.size(); ++r) {
        const TPaymentOverviewRow& v = o.Rows[r];
        const THistoryRow& row = History[r];
        const std::pair<QLabel*, QString> cells[] = {{row.dat, v.Dat}, {row.pti, v.Pti}, {row.dpt, v.Dpt},
                                                     {row.due, v.Due}, {row.ptp, v.Ptp}, {row.csn, v.Csn},
                                                     {row.cur, v.Cur}};
        for (const auto& [label, text] : cells) {
            label->setText(text);
            label->show();
        }
    }
}

void TfrmKEMaske::FillMask(const TQVDResponse& response)
{
    Fill(response);
    // Blocks until a handler closes the form; by then the request already carries the choice.
    exec();
}

void TfrmKEMaske::btnKXClick()
{
    // Replaces any earlier mask with the one that carries no data, so that only the action code
    // below says what comes next.
    FRequest.SetPaymentMask(kEmptyPaymentMask);
    SetActionCode(FRequest, QStringLiteral("KX"));
    accept();
}

void TfrmKEMaske::btnMenueClick()
{
    FRequest.SetPaymentMask(kEmptyPaymentMask);
    SetActionCode(FRequest, QStringLiteral("KU"));
    accept();
}

void TfrmKEMaske::btnSendenClick()
{
    // Leaves the action code alone. This is the default button, so Enter has the same effect on
    // the request as Schliessen.
    FRequest.SetPaymentMask(QString());
    accept();
}

void TfrmKEMaske::btnSchliessenClick()
{
    FRequest.SetPaymentMask(QString());
    accept();
}

TfrmKUMaske::TfrmKUMaske(TQVDRequest& request, QWidget* parent)
    : TPaymentFormBase(QStringLiteral("Kunden-Menü"), 870, 640, parent), FRequest(request)
{
    setObjectName(QStringLiteral("frmKUMaske"));
    stTxt->setText(QStringLiteral("Kunden Menü"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(stTxt);
    outer->addSpacing(20);
    auto* grid = new QGridLayout;
    auto entry = [this, grid](int row, const char* name, const char* caption) {
        // The last two arguments are upper and typedLimit: the entry takes one typed character, in
        // upper case.
        TReplyEdit* e = FormEdit(this, QLatin1String(name), 28, true, 1);
        grid->addWidget(e, row, 0);
        grid->addWidget(PlainLabel(QString::fromUtf8(caption), this), row, 1);
        return e;
    };
    dfZahlung = entry(0, "dfZahlung", "Zahlungsverkehr");
    dfStamm = entry(1, "dfStamm", "Stammdaten");
    dfZahlunguebersicht = entry(2, "dfZahlunguebersicht", "Zahlungsübersicht eines Vorgangs");
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    pbDUE = FormButton(this, "pbDUE", QStringLiteral("Senden"));
    pbClose = FormButton(this, "pbClose", QStringLiteral("Schließen"));
    buttons->addWidget(pbDUE);
    buttons->addWidget(pbClose);
    pbDUE->setDefault(true);
    outer->addLayout(buttons);
    OnClick(pbDUE, [this] { pbDUEClick(); });
    OnClick(pbClose, [this] { pbCloseClick(); });
    // The form is not visible yet; Qt remembers the focus and applies it when the form is shown.
    dfZahlung->setFocus();
}

void TfrmKUMaske::pbDUEClick()
{
    // Set even when all three entries are empty, so the caller must also be ready for an empty
    // Choice().
    FRequest.SetPaymentMask(kEmptyPaymentMask);
    accept();
}

void TfrmKUMaske::pbCloseClick()
{
    FRequest.SetPaymentMask(QString());
    accept();
}

QString TfrmKUMaske::Choice() const
{
    // The argument order decides when several entries are filled: with dfStamm and
    // dfZahlunguebersicht both filled, the result is the code for dfStamm, KS.
    return MenuChoiceAction(dfZahlung->text(), dfStamm->text(), dfZahlunguebersicht->text());
}
