#include "shell/progress_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

TFProgramStatus* FProgramStatus = nullptr;

namespace {
int gPauseMs = 100;
}

TFProgramStatus::TFProgramStatus(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FProgramStatus"));
    setFixedSize(448, 83);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    Label1 = new QLabel(QStringLiteral("HalvexPelora - Desktop Edition"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    layout->addWidget(Label1);

    auto* row = new QHBoxLayout();
    auto* caption = new QLabel(QStringLiteral("Status:"), panel);
    caption->setObjectName(QStringLiteral("Label2"));
    row->addWidget(caption);
    StatusLabel = new QLabel(QStringLiteral("Lade Engine..."), panel);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    row->addWidget(StatusLabel, 1);
    layout->addLayout(row);

    Gauge = new QProgressBar(panel);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Gauge->setFormat(QStringLiteral("%p%"));
    layout->addWidget(Gauge);
}

void ShowProgramStatus() {
    if (!FProgramStatus)
        FProgramStatus = new TFProgramStatus();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        FProgramStatus->move(screen->geometry().center() - FProgramStatus->rect().center());
    FProgramStatus->show();
}

void SetProgramStatus(const QString& text, int percent) {
    if (!FProgramStatus)
        return;
    FProgramStatus->StatusLabel->setText(text);
    FProgramStatus->Gauge->setValue(percent);
    FProgramStatus->repaint();
    // The pause lets the window system show the window and its new step: a window that was never
    // exposed paints nothing, however often it is repainted. User input waits until the sign-on ends.
    QDeadlineTimer pause(gPauseMs);
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!pause.hasExpired())
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(10, pause.remainingTime())));
    } while (!pause.hasExpired());
}

void HideProgramStatus() {
    if (!FProgramStatus)
        return;
    delete FProgramStatus;
    FProgramStatus = nullptr;
}

void SetProgramStatusPauseForTests(int milliseconds) { gPauseMs = milliseconds; }
