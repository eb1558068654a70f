#pragma once
// The window "What's New": the program's change log, read-only.
#include <QDialog>
#include <QTableWidget>
#include <QToolButton>

class TFWhatsNew : public QDialog {
    Q_OBJECT
public:
    explicit TFWhatsNew(QWidget* parent = nullptr);

    QToolButton* MainCloseBtn = nullptr;
    QTableWidget* grdDetails = nullptr;

    void FormCreate();
    // The description column takes the width the other two leave.
    void grdDetailsResize();
    void MainCloseBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the window modally and frees it when it closes.
void ShowWhatsNew();
