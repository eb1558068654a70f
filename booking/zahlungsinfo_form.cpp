/*
 * Builds a read-only payment window in code and fills it by name. The constructor gives the line
 * edits object names, and Fill uses the keys of the payment fields to look them up, so names and
 * keys must stay equal. The widgets belong to the dialog through their Qt parents, and the members
 * merely point at them. Closing goes through pbCloseClick, which accepts the dialog.
 */
#include "booking/zahlungsinfo_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/exception_guard.h"

TfrmZahlungsinfo::TfrmZahlungsinfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZahlungsinfo"));
    setWindowTitle(QStringLiteral("Zahlungsinfo"));
    resize(682, 412);
    auto* layout = new QVBoxLayout(this);

    stTxt = new QLabel(QStringLiteral("Zahlungsinformationen dargestellt"), this);
    stTxt->setObjectName(QStringLiteral("stTxt"));
    // The text can be replaced in Fill by one from the payment information. Plain text mode shows
    // markup in it literally, where the label's default would render text that looks like HTML.
    stTxt->setTextFormat(Qt::PlainText);
    stTxt->setFrameShape(QFrame::Box);
    // Without this the label would not paint the background role set below.
    stTxt->setAutoFillBackground(true);
    stTxt->setBackgroundRole(QPalette::Mid);
    stTxt->setMargin(4);
    layout->addWidget(stTxt);

    gbKunde = new QGroupBox(QStringLiteral("Kunde"), this);
    gbKunde->setObjectName(QStringLiteral("gbKunde"));
    auto* grid = new QGridLayout(gbKunde);
    grid->setHorizontalSpacing(8);
    // The name given here is the key under which Fill finds the field, so renaming it cuts the
    // field off from its value.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(gbKunde);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        return e;
    };
    // Puts the caption in column c and the field in c + 1, so c is 0 for the left half of the grid
    // and 2 for the right half.
    auto row = [&](int r, int c, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, gbKunde);
        label->setBuddy(field);
        grid->addWidget(label, r, c);
        grid->addWidget(field, r, c + 1);
    };
    dfNme = edit("dfNme");
    dfAik = edit("dfAik");
    dfAno = edit("dfAno");
    dfBnm = edit("dfBnm");
    dfBcd = edit("dfBcd");
    dfPtp = edit("dfPtp");
    dfCnb = edit("dfCnb");
    dfVmt = edit("dfVmt");
    dfCur = edit("dfCur");
    dfptt = edit("dfptt");
    dfpdp = edit("dfpdp");
    dfpdu = edit("dfpdu");
    row(0, 0, QStringLiteral("Rechnungsempfänger:"), dfNme);
    row(1, 0, QStringLiteral("Inkasso:"), dfAik);
    row(2, 0, QStringLiteral("Kontonummer:"), dfAno);
    row(3, 0, QStringLiteral("Kreditinstitut:"), dfBnm);
    row(4, 0, QStringLiteral("Bankleitzahl:"), dfBcd);
    // dfPtp and dfCnb share one grid cell, which row() can't do with its single field, so their
    // caption and layout are added by hand. dfCnb takes the width that dfPtp, limited to 70
    // pixels, leaves over.
    dfPtp->setMaximumWidth(70);
    auto* card = new QHBoxLayout;
    card->addWidget(dfPtp);
    card->addWidget(dfCnb, 1);
    auto* cardLabel = new QLabel(QStringLiteral("Kreditkarte:"), gbKunde);
    cardLabel->setBuddy(dfPtp);
    grid->addWidget(cardLabel, 0, 2);
    grid->addLayout(card, 0, 3);
    row(1, 2, QStringLiteral("gültig bis:"), dfVmt);
    row(2, 2, QStringLiteral("Währung:"), dfCur);
    row(3, 2, QStringLiteral("Gesamtbetrag:"), dfptt);
    row(4, 2, QStringLiteral("Anzahlungsbetrag:"), dfpdp);
    row(5, 2, QStringLiteral("Restbetrag:"), dfpdu);
    // Extra width goes to the two field columns, and the captions keep their size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(gbKunde);

    sLabel5 = new QLabel(QStringLiteral("!! ACHTUNG: Das ist nicht die DI-Maske. Um die Zahlungsdaten beim Veranstalter "
                                        "einzusehen, verwenden Sie bitte die Aktion DI. !!"),
                         this);
    sLabel5->setObjectName(QStringLiteral("sLabel5"));
    // Lets the long sentence break, so it doesn't force the window to its full length.
    sLabel5->setWordWrap(true);
    QFont bold = sLabel5->font();
    bold.setBold(true);
    sLabel5->setFont(bold);
    layout->addWidget(sLabel5);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    pbClose = new QPushButton(QStringLiteral("Schließen"), this);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    pbClose->setCursor(Qt::PointingHandCursor);
    pbClose->setDefault(true);
    pbClose->setMinimumWidth(100);
    buttons->addWidget(pbClose);
    layout->addLayout(buttons);
    ConnectGuarded(pbClose, &QPushButton::clicked, this, [this] { pbCloseClick(); });
    // Puts the focus on the button instead of a field, since read-only line edits can still take
    // it.
    pbClose->setFocus();
}

void TfrmZahlungsinfo::Fill(const TPaymentInfo& info) {
    // The search goes through nested children, which it must, as the edits are children of
    // gbKunde. A key that names no line edit is skipped.
    for (auto it = info.Fields.cbegin(); it != info.Fields.cend(); ++it)
        if (auto* e = findChild<QLineEdit*>(it.key()))
            e->setText(it.value());
    // An empty text leaves the heading as it is.
    if (!info.Txt.isEmpty())
        stTxt->setText(info.Txt);
}
