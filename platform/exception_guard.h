#pragma once
// Qt must never see an exception leave a slot or an event handler. Handler bodies run inside
// Guarded(); QApplication::notify of GuardedApplication is the backstop. Both hand the exception to
// the one display that is installed: the main window's AppException in a normal start, the standard
// display otherwise.
#include <QApplication>
#include <exception>
#include <functional>

using ExceptionDisplay = std::function<void(const std::exception_ptr&)>;

// Installs the display (an empty function: back to the standard display).
void SetExceptionDisplay(ExceptionDisplay display);
// Shows an exception through the installed display.
void HandleException(const std::exception_ptr& error);
// The standard display: an error box with the exception's message.
void ShowStandardException(const std::exception_ptr& error);
// The message text of any exception (PlatformError's message, what() otherwise).
QString ExceptionMessage(const std::exception_ptr& error);

// Runs body and routes any exception to the display. Returns false when one was raised.
bool Guarded(const std::function<void()>& body);

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
