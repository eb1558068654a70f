#include "shell/options_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "ui/message_box.h"

const char* const kSaveOptionsQuestion = "Sollen die Änderungen gespeichert werden?";

TOptionsPage::TOptionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OptionsPage"));
    pcOptionen = new QTabWidget(this);
    pcOptionen->setObjectName(QStringLiteral("pcOptionen"));

    tsOpAllgemein = new QWidget(pcOptionen);
    tsOpAllgemein->setObjectName(QStringLiteral("tsOpAllgemein"));
    cbExpedient = new QCheckBox(QStringLiteral("Callcenter-Mitarbeiter ist Pflichtfeld"), tsOpAllgemein);
    cbExpedient->setObjectName(QStringLiteral("cbExpedient"));
    cbBackoffice = new QCheckBox(QStringLiteral("HalvexOffice als Backoffice verwenden"), tsOpAllgemein);
    cbBackoffice->setObjectName(QStringLiteral("cbBackoffice"));
    btnAllgSave = new QPushButton(QStringLiteral("Übernehmen"), tsOpAllgemein);
    btnAllgSave->setObjectName(QStringLiteral("btnAllgSave"));
    btnAllgSave->setEnabled(false);
    auto* general = new QVBoxLayout(tsOpAllgemein);
    general->addWidget(cbExpedient);
    general->addWidget(cbBackoffice);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAllgSave);
    buttons->addStretch(1);
    general->addLayout(buttons);
    general->addStretch(1);
    pcOptionen->addTab(tsOpAllgemein, QStringLiteral("Allgemein"));

    tsOpFarben = new QWidget(pcOptionen);
    tsOpFarben->setObjectName(QStringLiteral("tsOpFarben"));
    btnFarbenSave = new QPushButton(QStringLiteral("Übernehmen"), tsOpFarben);
    btnFarbenSave->setObjectName(QStringLiteral("btnFarbenSave"));
    btnFarbenSave->setEnabled(false);
    auto* colours = new QVBoxLayout(tsOpFarben);
    colours->addWidget(btnFarbenSave, 0, Qt::AlignLeft);
    colours->addStretch(1);
    pcOptionen->addTab(tsOpFarben, QStringLiteral("Farben"));
    pcOptionen->setTabVisible(pcOptionen->indexOf(tsOpFarben), false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcOptionen);
    setTabOrder(cbExpedient, cbBackoffice);
    setTabOrder(cbBackoffice, btnAllgSave);

    for (QCheckBox* box : {cbExpedient, cbBackoffice})
        connect(box, &QCheckBox::clicked, this, [this] { Guarded([this] { cbExpedientClick(); }); });
    for (QPushButton* button : {btnAllgSave, btnFarbenSave})
        connect(button, &QPushButton::clicked, this, [this] { Guarded([this] { btnAllgSaveClick(); }); });
}

TAllgOptions TOptionsPage::LoadAllgOptions() {
    const TAllgOptions options = ReadAllgOptions();
    cbExpedient->setChecked(options.Callcentermitarbeiter);
    cbBackoffice->setChecked(options.HalvexOffice);
    btnAllgSave->setEnabled(false);
    btnFarbenSave->setEnabled(false);
    return options;
}

void TOptionsPage::btnAllgSaveClick() {
    TAllgOptions options;
    options.Callcentermitarbeiter = cbExpedient->isChecked();
    options.HalvexOffice = cbBackoffice->isChecked();
    SaveAllgOptions(options);
    btnAllgSave->setEnabled(false);
}

void TOptionsPage::cbExpedientClick() { btnAllgSave->setEnabled(true); }

void TOptionsPage::pcMainChanging() {
    if (!btnAllgSave->isEnabled())
        return;
    if (MessageBox::Confirm(QString::fromUtf8(kSaveOptionsQuestion), this))
        btnAllgSaveClick();
    else
        LoadAllgOptions();
}

void TOptionsPage::WatchLeaving(QTabWidget* pageControl, QWidget* page) {
    FPage = page;
    FShown = pageControl->currentWidget();
    connect(pageControl, &QTabWidget::currentChanged, this, [this, pageControl] {
        const bool leaving = FShown && FShown == FPage && pageControl->currentWidget() != FPage;
        FShown = pageControl->currentWidget();
        if (leaving)
            Guarded([this] { pcMainChanging(); });
    });
}
