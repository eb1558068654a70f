#pragma once
// The information window: the flight-hotel introduction with its "do not show again" choice, or
// the remarks of a price check. It is made once and hidden when closed.
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class TVembaVerifyResponse;

class TfrmInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner = nullptr);

    // Fills and shows the window without waiting; answer may be null.
    void ShowInfo(const TVembaVerifyResponse* Answer, bool FHM);
    // The window is shown with the flight-hotel introduction.
    bool ShowsIntroduction() const { return FShowsIntroduction && isVisible(); }

    QPlainTextEdit* memInfo = nullptr;
    QFrame* sPanel1 = nullptr;
    QLabel* lblSchliessen = nullptr;
    QCheckBox* chNichtanzeigen = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void memInfoClick();
    bool FShowsIntroduction = false;
};

// The program's one information window, made by the main window and gone with it.
extern QPointer<TfrmInfo> frmInfo;
