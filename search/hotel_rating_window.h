#pragma once
// The borderless rating pop-up beside the mouse pointer: the hotel's rating figures in percent,
// coloured by value. At most one exists program-wide (FHotelbewertung).
#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;
struct THotelbewertungsRec;

class TFHotelbewertung : public QWidget {
    Q_OBJECT
public:
    TFHotelbewertung();

    // Fills the figures of the hotel id from the program-wide rating list and redraws.
    void ShowBewertung(int Gid);
    // Fills the figures of a rating record and redraws.
    void ShowBewertung(const THotelbewertungsRec& Rating);
    // Takes the size the texts need under the skin in force; placing the pop-up beside the pointer
    // needs it before the pop-up is shown.
    void FitToTexts();

    QLabel* LbAnz = nullptr;
    QLabel* LbGes = nullptr;
    QLabel* LbEmf = nullptr;
    QLabel* LbHtl = nullptr;
    QLabel* LbSvc = nullptr;
    QLabel* LbLoc = nullptr;
    QLabel* LbFod = nullptr;
    QLabel* LbRom = nullptr;
    QLabel* LbLsr = nullptr;
    QToolButton* MainCloseBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MainCloseBtnClick();
    void FormMouseMove();
    std::array<QLabel*, 9> ValueLabels() const;
};

// The pop-up shown now; null when none.
extern QPointer<TFHotelbewertung> FHotelbewertung;
// Releases the pop-up shown (it goes after the current event) and forgets it.
void ReleaseHotelbewertung();
