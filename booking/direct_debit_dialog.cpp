#include "booking/direct_debit_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "ui/exception_guard.h"
#include "platform/text_codec.h"
#include "shell/wait_cursor.h"
#include "xmlclient/transport.h"

namespace {

const QString kDigits = QStringLiteral("0123456789");

// A width of 0 leaves the size to the layout.
TReplyEdit* Field(QWidget* parent, const char* name, int width = 0, bool upper = false, int limit = 0)
{
    auto* e = new TReplyEdit(parent, QLatin1String(name));
    if (width > 0)
        e->setFixedWidth(width);
    e->SetUpperCase(upper);
    e->SetTypedLimit(limit);
    return e;
}

// Puts two widgets into one grid cell. The layout makes them children of the box, and the box
// itself has no parent until the caller adds it to a layout, which then takes over ownership.
QWidget* Pair(QWidget* a, QWidget* b)
{
    auto* box = new QWidget;
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(b);
    l->addStretch(1);
    return box;
}

// Without an operator block both values are set to empty, so those of an earlier answer do not
// linger in the request.
void StatusFromOperator(TQVDRequest& request, const TQVDResponse* response)
{
    const TVembaList* op = response ? response->Operator.get() : nullptr;
    request.SetMst(op ? op->GetValue(QStringLiteral("mst")) : QString());
    request.SetBst(op ? op->GetValue(QStringLiteral("bst")) : QString());
}

}  // namespace

TfrmDirektinkasso::TfrmDirektinkasso(QWidget* parent, const TQVDRequest& request, const TQVDResponse* response)
    : QDialog(parent), FRequest(CopyForDirectDebit(request)), FResponse(response)
{
    setObjectName(QStringLiteral("frmDirektinkasso"));
    setWindowTitle(QStringLiteral("Direktinkasso"));

    auto* outer = new QVBoxLayout(this);
    stTxt = PlainLabel(QString(), this, QStringLiteral("stTxt"));
    stTxt->setFrameShape(QFrame::Box);
    stTxt->setWordWrap(true);
    stTxt->setMinimumHeight(22);
    outer->addWidget(stTxt);

    auto* cards = new QHBoxLayout;
    cards->addWidget(PlainLabel(QStringLiteral("Akzeptierte Kreditkarten:"), this));
    for (int n = 0; n < 6; ++n) {
        dfCC[size_t(n)] = Field(this, QStringLiteral("dfCC%1").arg(n + 1).toLatin1().constData(), 60);
        dfCC[size_t(n)]->setEnabled(false);
        dfCC[size_t(n)]->setFocusPolicy(Qt::NoFocus);
        cards->addWidget(dfCC[size_t(n)]);
    }
    cards->addStretch(1);
    outer->addLayout(cards);

    gbKunde = new QGroupBox(QStringLiteral("Kunde"), this);
    gbKunde->setObjectName(QStringLiteral("gbKunde"));
    auto* k = new QGridLayout(gbKunde);
    dfNme = Field(gbKunde, "dfNme", 220);
    dfAno = Field(gbKunde, "dfAno", 220);
    dfBnm = Field(gbKunde, "dfBnm", 220);
    dfPtp = Field(gbKunde, "dfPtp", 33, true);
    dfCnb = Field(gbKunde, "dfCnb", 186);
    dfCno = Field(gbKunde, "dfCno", 89);
    dfPno = Field(gbKunde, "dfPno", 90);
    dfAik = Field(gbKunde, "dfAik", 33, true, 1);
    dfAik->SetAllowedChars(QStringLiteral("JNjn"));
    dfBcd = Field(gbKunde, "dfBcd", 180);
    dfVmt = Field(gbKunde, "dfVmt", 33, false, 2);
    dfVyr = Field(gbKunde, "dfVyr", 33, false, 2);
    dfVmt->SetAllowedChars(kDigits);
    dfVyr->SetAllowedChars(kDigits);
    k->addWidget(PlainLabel(QStringLiteral("Rechnungsempfänger:"), gbKunde), 0, 0);
    k->addWidget(dfNme, 0, 1);
    k->addWidget(PlainLabel(QStringLiteral("Kundennummer:"), gbKunde), 0, 2);
    k->addWidget(Pair(dfCno, dfPno), 0, 3);
    k->addWidget(PlainLabel(QStringLiteral("Kontonummer:"), gbKunde), 1, 0);
    k->addWidget(dfAno, 1, 1);
    k->addWidget(PlainLabel(QStringLiteral("RB-Inkasso:"), gbKunde), 1, 2);
    k->addWidget(dfAik, 1, 3);
    k->addWidget(PlainLabel(QStringLiteral("Kreditinstitut:"), gbKunde), 2, 0);
    k->addWidget(dfBnm, 2, 1);
    k->addWidget(PlainLabel(QStringLiteral("Bankleitzahl:"), gbKunde), 2, 2);
    k->addWidget(dfBcd, 2, 3);
    k->addWidget(PlainLabel(QStringLiteral("Kreditkarte:"), gbKunde), 3, 0);
    k->addWidget(Pair(dfPtp, dfCnb), 3, 1);
    k->addWidget(PlainLabel(QStringLiteral("gültig bis:"), gbKunde), 3, 2);
    k->addWidget(Pair(dfVmt, dfVyr), 3, 3);
    k->setColumnStretch(4, 1);
    outer->addWidget(gbKunde);

    gbZahlung = new QGroupBox(QStringLiteral("Zahlung"), this);
    gbZahlung->setObjectName(QStringLiteral("gbZahlung"));
    auto* z = new QGridLayout(gbZahlung);
    lblVft = PlainLabel(QString(), gbZahlung, QStringLiteral("lblVft"));
    dfVfv = Field(gbZahlung, "dfVfv", 33, true);
    dfCur = Field(gbZahlung, "dfCur");
    dfCur->SetFixedTextWidth(33, QStringLiteral("EUR"));
    dfDpt = Field(gbZahlung, "dfDpt", 186);
    dfDue = Field(gbZahlung, "dfDue", 186);
    dfTot = Field(gbZahlung, "dfTot", 186);
    z->addWidget(lblVft, 0, 0);
    z->addWidget(dfVfv, 0, 1, Qt::AlignLeft);
    z->addWidget(PlainLabel(QStringLiteral("Betrag in:"), gbZahlung), 1, 0);
    z->addWidget(Pair(dfCur, dfDpt), 1, 1);
    z->addWidget(PlainLabel(QStringLiteral("Restbetrag:"), gbZahlung), 2, 0);
    z->addWidget(dfDue, 2, 1, Qt::AlignLeft);
    z->addWidget(PlainLabel(QStringLiteral("Gesamtbetrag:"), gbZahlung), 3, 0);
    z->addWidget(dfTot, 3, 1, Qt::AlignLeft);
    lblZW = PlainLabel(QStringLiteral("Zahlungsweise:"), gbZahlung, QStringLiteral("lblZW"));
    z->addWidget(lblZW, 0, 2);
    for (int n = 0; n < 4; ++n) {
        rbPt[size_t(n)] = new QRadioButton(gbZahlung);
        rbPt[size_t(n)]->setObjectName(QStringLiteral("rbPt%1").arg(n + 1));
        z->addWidget(rbPt[size_t(n)], n, 3);
    }
    z->setColumnStretch(4, 1);
    outer->addWidget(gbZahlung);

    stMtx = PlainLabel(QString(), this, QStringLiteral("stMtx"));
    stMtx->setFrameShape(QFrame::Box);
    stMtx->setWordWrap(true);
    stMtx->setMinimumHeight(22);
    outer->addWidget(stMtx);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    pbDUE = new QPushButton(QStringLiteral("Senden"), this);
    pbDUE->setObjectName(QStringLiteral("pbDUE"));
    pbPrint = new QPushButton(QStringLiteral("Drucken"), this);
    pbPrint->setObjectName(QStringLiteral("pbPrint"));
    pbClose = new QPushButton(QStringLiteral("Schließen"), this);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    for (QPushButton* b : {pbDUE, pbPrint, pbClose}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    pbDUE->setDefault(true);
    outer->addLayout(buttons);

    QWidget* order[] = {dfNme, dfAno, dfBnm, dfPtp, dfCnb, dfCno, dfPno, dfAik, dfBcd, dfVmt, dfVyr, dfVfv, dfCur,
                        rbPt[0], rbPt[1], rbPt[2], rbPt[3], dfDpt, dfDue, dfTot, pbDUE, pbPrint, pbClose};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (TReplyEdit* e : {dfNme, dfAno, dfBnm, dfPtp, dfCnb, dfCno, dfPno, dfAik, dfBcd, dfVmt, dfVyr, dfVfv, dfCur, dfDpt,
                         dfDue, dfTot})
        e->installEventFilter(this);

    connect(pbDUE, &QPushButton::clicked, this, [this] { Guarded([this] { pbDUEClick(); }); });
    connect(pbClose, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(720, 0)));
}

TfrmDirektinkasso::~TfrmDirektinkasso() = default;

// The fields are filled here and not in the constructor, so a dialog that was not shown yet has no
// values to read.
void TfrmDirektinkasso::showEvent(QShowEvent* event)
{
    // The widget's own rect starts at 0,0, so its centre is half its size: on a 1920 by 1080 area
    // a 720 by 500 dialog moves to 600,290.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    StatusFromOperator(*FRequest, FResponse);
    // FillDirectDebit returns before its own clearing when there is no answer, so the empty state
    // must be set here as well.
    ClearDirectDebit();
    FillDirectDebit();
    QDialog::showEvent(event);
}

void TfrmDirektinkasso::SetField(TReplyEdit* field, const TDirectDebitField& value)
{
    field->setText(value.Text);
    field->setEnabled(value.Enabled);
}

void TfrmDirektinkasso::ClearDirectDebit()
{
    // Reading a null answer yields the default view, which keeps the rule for which empty fields
    // are enabled in one place, in ReadDirectDebit.
    const TDirectDebitView cleared = ReadDirectDebit(nullptr);
    stTxt->clear();
    stMtx->clear();
    for (TReplyEdit* e : dfCC)
        e->clear();
    lblVft->clear();
    lblVft->hide();
    dfVfv->hide();
    lblZW->hide();
    for (QRadioButton* rb : rbPt) {
        rb->hide();
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment of clearing.
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
    SetField(dfNme, cleared.Nme);
    SetField(dfAno, cleared.Ano);
    SetField(dfBnm, cleared.Bnm);
    SetField(dfBcd, cleared.Bcd);
    SetField(dfPtp, cleared.Ptp);
    SetField(dfAik, cleared.Aik);
    SetField(dfCnb, cleared.Cnb);
    SetField(dfVmt, cleared.Vmt);
    SetField(dfVyr, cleared.Vyr);
    SetField(dfCur, cleared.Cur);
    SetField(dfDpt, cleared.Dpt);
    SetField(dfCno, cleared.Cno);
    SetField(dfPno, cleared.Pno);
    SetField(dfVfv, cleared.Vfv);
    SetField(dfDue, cleared.Due);
    SetField(dfTot, cleared.Tot);
    // Otherwise the payment text of an earlier answer would be sent again after an answer without
    // a payment block.
    FMtxRaw.clear();
}

void TfrmDirektinkasso::FillDirectDebit()
{
    if (!FResponse)
        return;
    // The early return below relies on this: an answer without a payment block leaves the dialog
    // empty except for its result text.
    ClearDirectDebit();
    const TDirectDebitView v = ReadDirectDebit(FResponse);
    stTxt->setText(v.Txt);
    if (!FResponse->Inkasso)
        return;
    for (size_t n = 0; n < 6; ++n)
        dfCC[n]->setText(v.CC[n]);
    SetField(dfNme, v.Nme);
    SetField(dfCno, v.Cno);
    SetField(dfPno, v.Pno);
    SetField(dfAno, v.Ano);
    SetField(dfBnm, v.Bnm);
    SetField(dfBcd, v.Bcd);
    SetField(dfPtp, v.Ptp);
    SetField(dfCnb, v.Cnb);
    SetField(dfAik, v.Aik);
    SetField(dfVmt, v.Vmt);
    SetField(dfVyr, v.Vyr);
    lblVft->setText(v.VftCaption);
    lblVft->setVisible(v.VfvVisible);
    // Just the text is set, since this field is controlled by visibility and ClearDirectDebit has
    // already enabled it.
    dfVfv->setText(v.Vfv.Text);
    dfVfv->setVisible(v.VfvVisible);
    SetField(dfCur, v.Cur);
    SetField(dfDpt, v.Dpt);
    SetField(dfDue, v.Due);
    SetField(dfTot, v.Tot);
    lblZW->setVisible(v.ZwVisible);
    // Captions and visibility come from the answer, but no button is checked: the user chooses the
    // payment type anew after each answer.
    for (size_t n = 0; n < 4; ++n) {
        rbPt[n]->setText(v.PtCaption[n]);
        rbPt[n]->setVisible(v.PtVisible[n]);
    }
    stMtx->setText(v.Mtx);
    FMtxRaw = v.MtxRaw;
}

// Collects what WriteDirectDebit needs. The remaining and total amounts are left out, because they
// are not part of the reply.
TDirectDebitInput TfrmDirektinkasso::ReadInput() const
{
    TDirectDebitInput in;
    in.Nme = dfNme->text();
    in.Cno = dfCno->text();
    in.Pno = dfPno->text();
    in.Ptp = dfPtp->text();
    in.Bnm = dfBnm->text();
    in.Bcd = dfBcd->text();
    in.Aik = dfAik->text();
    in.Ano = dfAno->text();
    in.Cnb = dfCnb->text();
    in.Vmt = dfVmt->text();
    in.Vyr = dfVyr->text();
    for (size_t n = 0; n < 6; ++n)
        in.CC[n] = dfCC[n]->text();
    // The third button gives 3; with no button checked Choice keeps its 0.
    for (int n = 0; n < 4; ++n)
        if (rbPt[size_t(n)]->isChecked())
            in.Choice = n + 1;
    in.Vfv = dfVfv->text();
    in.Cur = dfCur->text();
    in.Dpt = dfDpt->text();
    // The payment text goes back as the service sent it, never in its decoded form.
    in.Mtx = FMtxRaw;
    return in;
}

void TfrmDirektinkasso::pbDUEClick()
{
    TWaitCursor wait;
    // The same request is reused for each send. WriteDirectDebit replaces the four fragments of
    // the payment block, so entries from an earlier attempt do not pile up.
    WriteDirectDebit(*FRequest, ReadInput());
    QString answer;
    GetHalvexXML(ToWire(BuildAdminXML(*FRequest)), 0, answer);
    // Parsing goes into a new object, so an exception here leaves the displayed answer untouched.
    auto response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(answer, response.get());
    // Only a received answer replaces the one shown; a failed send keeps it and the entries.
    FOwnResponse = std::move(response);
    // The assignment above destroyed the previous own answer, so this pointer must be renewed
    // before anything reads it.
    FResponse = FOwnResponse.get();
    // The next send has to carry mst and bst of the answer just received.
    StatusFromOperator(*FRequest, FResponse);
    FillDirectDebit();
}

// Adds keyboard movement to the fields. Returning true consumes a key, while false lets the field
// handle it as usual.
bool TfrmDirektinkasso::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TReplyEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    // Moves on once a month or year is complete. This waits for the key release because the typed
    // digit is in the text by then: after "0" the focus stays, after "05" it moves to the next
    // field.
    if (event->type() == QEvent::KeyRelease && (edit == dfVmt || edit == dfVyr)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && edit->text().size() == 2)
            focusNextChild();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A null target means the neighbour in the tab order. The fields named below get fixed targets
    // instead, which follow the grid rather than the tab order.
    QWidget* up = nullptr;
    QWidget* down = nullptr;
    if (edit == dfPtp || edit == dfCnb || edit == dfDpt || edit == dfDue || edit == dfTot) {
        up = dfBnm;
        down = dfCno;
    } else if (edit == dfCno || edit == dfPno) {
        up = dfCnb;
        down = dfAik;
    } else if (edit == dfVmt || edit == dfVyr) {
        up = dfBcd;
    }
    auto go = [this](QWidget* target, bool next) {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
        else
            focusNextPrevChild(next);
        return true;
    };
    switch (key) {
    case Qt::Key_Up:
        return go(up, false);
    case Qt::Key_Down:
        return go(down, true);
    case Qt::Key_Left:
        // Left leaves the field only from the very start and Right only from the very end, without
        // a selection. In "abc" Right moves the cursor from position 2 to 3, and the next press
        // changes the field.
        return edit->cursorPosition() == 0 && !edit->hasSelectedText() ? go(nullptr, false) : false;
    case Qt::Key_Right:
        return edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText() ? go(nullptr, true) : false;
    default:
        return false;
    }
}

QString ShowDirectDebit(QWidget* Owner, TQVDRequest* Request, const TQVDResponse* Response)
{
    if (!Request)
        throw PlatformError(kNoDirectDebitRequestText);
    // This comes before the dialog is built, so that its copy of the request already contains the
    // answer's mst.
    if (Response && Response->Operator)
        Request->SetMst(Response->Operator->GetValue(QStringLiteral("mst")));
    TfrmDirektinkasso dialog(Owner, *Request, Response);
    dialog.exec();
    // The raw text is returned as a string of its own because the dialog, and with it an answer it
    // owns, is destroyed on return. How the dialog was closed makes no difference.
    return dialog.Response() ? dialog.Response()->Raw : QString();
}
