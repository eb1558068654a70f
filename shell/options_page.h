#pragma once
// The page "Optionen" of the main window: the general options of "Options.ini".
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "shell/options.h"

class TOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit TOptionsPage(QWidget* parent = nullptr);

    QTabWidget* pcOptionen = nullptr;
    QWidget* tsOpAllgemein = nullptr;
    QCheckBox* cbExpedient = nullptr;
    QCheckBox* cbBackoffice = nullptr;
    QPushButton* btnAllgSave = nullptr;
    QWidget* tsOpFarben = nullptr;
    QPushButton* btnFarbenSave = nullptr;

    // Reads both options, sets the check boxes and disables the apply buttons.
    TAllgOptions LoadAllgOptions();
    void btnAllgSaveClick();
    void cbExpedientClick();
    // The page is being left: unsaved ticks are saved or dropped as the user answers.
    void pcMainChanging();
    // Asks on leaving: watches the page control in which page is this page's tab sheet.
    void WatchLeaving(QTabWidget* pageControl, QWidget* page);

private:
    QPointer<QWidget> FPage;
    QPointer<QWidget> FShown;
};

extern const char* const kSaveOptionsQuestion;
