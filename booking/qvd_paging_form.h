#pragma once
// A small borderless pop-up laid out for paged tour-operator texts. The main window keeps one,
// hidden, for the whole run and closes it when the main window moves; closing only hides it.
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class TfrmQVDPaging : public QWidget {
    Q_OBJECT
public:
    explicit TfrmQVDPaging(QWidget* owner);

    void pbCloseClick() { close(); }
    void memInfoClick() { close(); }
    // Present for the page buttons; nothing gives the form pages.
    void pbBackClick() {}
    void pbForwardClick() {}

    QPlainTextEdit* memInfo = nullptr;
    QFrame* panButtons = nullptr;
    QPushButton* pbClose = nullptr;
    QPushButton* pbBack = nullptr;
    QPushButton* pbForward = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void panButtonsResize();
};
