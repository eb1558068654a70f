#pragma once
// The borderless window that counts the steps of the sign-on.
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

class TFProgramStatus : public QWidget {
    Q_OBJECT
public:
    explicit TFProgramStatus(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* StatusLabel = nullptr;
    QProgressBar* Gauge = nullptr;
};

// The window while it exists, else null.
extern TFProgramStatus* FProgramStatus;

// Creates the window (once) and shows it centred on the screen.
void ShowProgramStatus();
// With a window: step text and percentage, repaint, then a pause of 100 ms in which the window
// system's events (not the user's) are processed. Without a window: nothing.
void SetProgramStatus(const QString& text, int percent);
// Releases the window when there is one.
void HideProgramStatus();

// Test hook: the pause of each step in milliseconds (100 unless set).
void SetProgramStatusPauseForTests(int milliseconds);
