#include "search/search_frame.h"

#include <QFormLayout>
#include <QLabel>

#include "shell/main_window.h"

TframKVX::TframKVX(QWidget* parent) : TSearchFrameBase(parent) {
    setObjectName(QStringLiteral("framKVX"));
    auto* layout = new QFormLayout(this);
    cmbVA = new QComboBox(this);
    cmbVA->setObjectName(QStringLiteral("cmbVA"));
    cmbVA->setEditable(true);
    cmbVA->setInsertPolicy(QComboBox::NoInsert);
    layout->addRow(QStringLiteral("VA"), cmbVA);
}

void TframKVX::Init() { LoadVeranstalter(); }

void TframKVX::LoadVeranstalter() {
    cmbVA->clear();
    if (!frmKVXMain)
        return;
    for (int i = 0; i < frmKVXMain->FVeranstalter.Count(); ++i)
        cmbVA->addItem(frmKVXMain->FVeranstalter.Strings(i));
}

void TframKVX::LoadRequest(const QString& text) { Q_UNUSED(text); }
