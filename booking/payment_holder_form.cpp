/*
 * Builds a view-only dialog with the customer and two holder blocks, and turns the clicked button
 * into changes to the request it was given. Fill loads the answer, FillMask then shows it modally,
 * and the click handlers write a payment mask, an action code or both into FRequest before calling
 * accept(). FillMask drops the dialog result, so the caller learns the choice from the request
 * alone. The response and the holder lists are kept as pointers and must outlive the last click.
 */
#include "booking/payment_holder_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "xmlclient/payment_mask_reader.h"

namespace {

// The holder block: name, address, salutation, title and post-office box.
void AddHolderBlock(QWidget* parent, QGridLayout* grid, int row, int number, TCustomerFields& fields)
{
    // The suffix goes into the object name but not into the map key: in block 2 the field
    // "dfsurI2" is stored under "sur". So object names stay distinct while FillCustomerFields can
    // serve both blocks.
    const QString suffix = QStringLiteral("I%1").arg(number);
    auto edit = [&](const char* attr, int width) {
        TReplyEdit* e = FormEdit(parent, QStringLiteral("df") + QLatin1String(attr) + suffix, width);
        fields.insert(QLatin1String(attr), e);
        return e;
    };
    // Packs several widgets into one container, because a line has just one grid cell beside its
    // caption.
    auto line = [parent](std::initializer_list<QWidget*> widgets) {
        auto* box = new QWidget(parent);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            l->addWidget(w);
        l->addStretch(1);
        return box;
    };
    QLabel* separator = PlainLabel(
        QStringLiteral("****************************** Z-Art-Inhaber Nr.%1 ******************************").arg(number),
        parent);
    separator->setAlignment(Qt::AlignCenter);
    grid->addWidget(separator, row++, 0, 1, 2);
    grid->addWidget(PlainLabel(QStringLiteral("Name"), parent), row, 0);
    grid->addWidget(line({edit("sur", 200), PlainLabel(QStringLiteral("Vorname"), parent), edit("pre", 160),
                          PlainLabel(QStringLiteral("Anrede"), parent), edit("typ", 60),
                          PlainLabel(QStringLiteral("Titel:"), parent), edit("tit", 80)}),
                    row++, 1);
    grid->addWidget(PlainLabel(QStringLiteral("Strasse-Nr"), parent), row, 0);
    grid->addWidget(line({edit("str", 250), edit("sno", 50), PlainLabel(QStringLiteral("Postfach:"), parent),
                          edit("pob", 110)}),
                    row++, 1);
    grid->addWidget(PlainLabel(QStringLiteral("L  PLZ  Ort"), parent), row, 0);
    grid->addWidget(line({edit("cny", 40), edit("zip", 60), edit("cty", 196)}), row, 1);
}

}  // namespace

TfrmKIMaske::TfrmKIMaske(TQVDRequest& request, QWidget* parent)
    : TPaymentFormBase(QStringLiteral("Kunden-Zahlungsart-Inhaber"), 862, 606, parent), FRequest(request)
{
    setObjectName(QStringLiteral("frmKIMaske"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    outer->addWidget(stTxt);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    dfprc = AddProcessRow(this, grid,
                          {PlainLabel(QStringLiteral("c/o"), this), FormEdit(this, QStringLiteral("dfCo"), 160),
                           PlainLabel(QStringLiteral("Position:"), this), FormEdit(this, QStringLiteral("dfPosition"), 80)});
    int row = AddCustomerFields(this, grid, 1, false, Customer);
    AddHolderBlock(this, grid, row, 1, HolderFields[0]);
    // A block takes four rows, the separator and three lines. If row is 8, the first block fills
    // rows 8 to 11 and the second starts at 12.
    AddHolderBlock(this, grid, row + 4, 2, HolderFields[1]);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    btnKX = FormButton(this, "btnKX", QStringLiteral("KX"));
    btnInhaber1 = FormButton(this, "btnInhaber1", QStringLiteral("Inhaber1"));
    btnInhaber2 = FormButton(this, "btnInhaber2", QStringLiteral("Inhaber2"));
    btnMenue = FormButton(this, "btnMenue", QStringLiteral("Menü"));
    // Both stay off until Fill has a holder for them.
    btnInhaber1->setEnabled(false);
    btnInhaber2->setEnabled(false);
    TFormButtons bottom;
    outer->addLayout(BottomButtons(this, {btnKX, btnInhaber1, btnInhaber2, btnMenue}, bottom));
    btnDrucken = bottom.Drucken;
    btnSenden = bottom.Senden;
    btnSchliessen = bottom.Schliessen;
    btnSenden->setDefault(true);

    OnClick(btnSenden, [this] { btnSendenClick(); });
    OnClick(btnKX, [this] { btnKXClick(); });
    OnClick(btnMenue, [this] { btnMenueClick(); });
    OnClick(btnInhaber1, [this] { btnInhaber1Click(); });
    OnClick(btnInhaber2, [this] { btnInhaber2Click(); });
    OnClick(btnSchliessen, [this] { btnSchliessenClick(); });
}

void TfrmKIMaske::Fill(const TQVDResponse& response, const std::vector<const TVembaList*>& holders)
{
    FResponse = &response;
    FHolders = holders;
    const THolderFormAnswer a = ReadHolderForm(response, holders);
    if (a.Prc)
        dfprc->setText(*a.Prc);
    if (a.Result)
        stTxt->setText(*a.Result);
    FillCustomerFields(Customer, a.Customer);
    QPushButton* choose[] = {btnInhaber1, btnInhaber2};
    // Entry n fills block n and enables button n, so a single holder leaves Inhaber2 off. There
    // must be no more than two entries, as both arrays have two places.
    for (size_t n = 0; n < a.Holders.size(); ++n) {
        FillCustomerFields(HolderFields[n], a.Holders[n]);
        choose[n]->setEnabled(true);
    }
    // findChildren searches recursively, so the edits inside the line containers are disabled too.
    // The buttons are of another type and stay usable.
    for (TReplyEdit* e : findChildren<TReplyEdit*>())
        e->setEnabled(false);
}

void TfrmKIMaske::FillMask(const TQVDResponse& response, const std::vector<const TVembaList*>& holders)
{
    Fill(response, holders);
    exec();
}

void TfrmKIMaske::showEvent(QShowEvent* event)
{
    TPaymentFormBase::showEvent(event);
    btnSenden->setFocus();
}

void TfrmKIMaske::BuildReply(int choice)
{
    SetActionCode(FRequest, QStringLiteral("KX"));
    // Before Fill has run there is no answer, and the empty text gives an empty reply for choice
    // 3.
    const QString raw = FResponse ? FResponse->Raw : QString();
    if (choice == 3) {
        FRequest.SetPaymentMask(HolderReply(raw, 3, nullptr));
        return;
    }
    // Choice 1 becomes index 0. Choice 2 with a single holder gives index 1, which is past the
    // end, so HolderReply gets a null pointer.
    const size_t index = size_t(choice - 1);
    FRequest.SetPaymentMask(HolderReply(raw, choice, index < FHolders.size() ? FHolders[index] : nullptr));
}

void TfrmKIMaske::btnSendenClick()
{
    SetActionCode(FRequest, QStringLiteral("KX"));
    // Only an answer of this kind is sent back; otherwise the mask already in the request stays as
    // it was.
    if (FResponse && IsHolderOnlyAnswer(FResponse->Raw))
        BuildReply(3);
    accept();
}

void TfrmKIMaske::btnKXClick()
{
    SetActionCode(FRequest, QStringLiteral("KX"));
    accept();
}

void TfrmKIMaske::btnMenueClick()
{
    // Changes the action code only; the payment mask is left alone.
    SetActionCode(FRequest, QStringLiteral("KU"));
    accept();
}

void TfrmKIMaske::btnInhaber1Click()
{
    BuildReply(1);
    accept();
}

void TfrmKIMaske::btnInhaber2Click()
{
    BuildReply(2);
    accept();
}

void TfrmKIMaske::btnSchliessenClick()
{
    // Empties the mask and leaves the action code as it was.
    FRequest.SetPaymentMask(QString());
    accept();
}
