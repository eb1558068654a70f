#include "search/search_frame.h"

#include <QFormLayout>
#include <QLabel>


TframKVX::TframKVX(QWidget* parent, THalvexHost& host) : TSearchFrameBase(parent), FHost(host) {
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
    const TVembaList& operators = FHost.Session().FVeranstalter;
    for (int i = 0; i < operators.Count(); ++i)
        cmbVA->addItem(operators.Strings(i));
}

void TframKVX::LoadRequest(const QString& text) { Q_UNUSED(text); }
