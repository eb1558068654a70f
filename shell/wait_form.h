#pragma once
// The wait window shown while a long request runs, and the guard that shows it for a scope.
#include <QWidget>

class QLabel;

class TFWaitForm : public QWidget {
    Q_OBJECT
public:
    // owner: the main window it is centred on (null: the screen).
    explicit TFWaitForm(QWidget* owner = nullptr);
    QLabel* Label1 = nullptr;
};

// The one wait window while a long request runs; null otherwise.
extern TFWaitForm* FWaitForm;

// Creates, shows and paints FWaitForm when there is none, and frees it when the scope ends, however
// it ends. A guard inside another one's scope leaves the window to the outer guard.
class TWaitFormGuard {
public:
    explicit TWaitFormGuard(QWidget* owner);
    ~TWaitFormGuard();
    TWaitFormGuard(const TWaitFormGuard&) = delete;
    TWaitFormGuard& operator=(const TWaitFormGuard&) = delete;

private:
    bool FOwns = false;
};
