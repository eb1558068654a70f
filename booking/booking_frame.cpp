#include "booking/booking_frame.h"

#include <QFormLayout>


TframQVD::TframQVD(QWidget* parent, THalvexHost& host) : TBookingFrameBase(parent), FHost(host) {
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
    const TVembaList& operators = FHost.Session().FVeranstalter;
    for (int i = 0; i < operators.Count(); ++i)
        cmbVA->addItem(operators.Strings(i));
}

void TframQVD::LoadRequest(const QString& savedText, const THalvexHeader& header) {
    Q_UNUSED(savedText);
    Q_UNUSED(header);
}

void TframQVD::SetCallcenterAgent(const QString& expedient) { dfCCMA->setText(expedient); }

// The booking mask itself is built on top of this frame; until then the entries keep the mask as it is.
void TframQVD::ShowBuchung(const THalvexFillQVDParams&) {}
void TframQVD::FillFromAngebot(const THalvexFillQVDParams&) {}
void TframQVD::SendFillRequest(const QString&) {}
QString TframQVD::ActionCode() const { return {}; }
void TframQVD::pbDUEClick() {}
void TframQVD::SetAngebot(int, const QString&) {}
void TframQVD::SetFieldText(const QString&, const QString&) {}
void TframQVD::CopyNotesFrom(QWidget*) {}
