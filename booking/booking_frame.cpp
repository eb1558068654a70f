#include "booking/booking_frame.h"

#include <QFormLayout>

#include "shell/main_window.h"

TframQVD::TframQVD(QWidget* parent) : TBookingFrameBase(parent) {
    setObjectName(QStringLiteral("framQVD"));
    auto* layout = new QFormLayout(this);
    cmbVA = new QComboBox(this);
    cmbVA->setObjectName(QStringLiteral("cmbVA"));
    cmbVA->setEditable(true);
    cmbVA->setInsertPolicy(QComboBox::NoInsert);
    layout->addRow(QStringLiteral("VA"), cmbVA);
    dfCCMA = new QLineEdit(this);
    dfCCMA->setObjectName(QStringLiteral("dfCCMA"));
    layout->addRow(QStringLiteral("CC-MA"), dfCCMA);
}

void TframQVD::Init() { LoadVeranstalter(); }

void TframQVD::LoadVeranstalter() {
    cmbVA->clear();
    if (!frmKVXMain)
        return;
    for (int i = 0; i < frmKVXMain->FVeranstalter.Count(); ++i)
        cmbVA->addItem(frmKVXMain->FVeranstalter.Strings(i));
}

void TframQVD::LoadRequest(const QString& savedText, const THalvexHeader& header) {
    Q_UNUSED(savedText);
    Q_UNUSED(header);
}

void TframQVD::SetCallcenterAgent(const QString& expedient) { dfCCMA->setText(expedient); }
