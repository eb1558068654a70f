/*
 * Turns any exception into a message for the user and keeps it from travelling further. Guarded
 * and GuardedApplication::notify catch, HandleException picks the display, and ExceptionMessage
 * supplies the text for the standard box and the log. The installed display is shared by the whole
 * process.
 */
#include "ui/exception_guard.h"

#include <QDebug>

#include "platform/errors.h"
#include "ui/message_box.h"

namespace {

ExceptionDisplay& installedDisplay() {
    static ExceptionDisplay display;
    return display;
}

}  // namespace

void SetExceptionDisplay(ExceptionDisplay display) {
    installedDisplay() = std::move(display);
}

QString ExceptionMessage(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const PlatformError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

void ShowStandardException(const std::exception_ptr& error) {
    MessageBox::ShowStandardError(ExceptionMessage(error));
}

void HandleException(const std::exception_ptr& error) {
    // The display itself must not let anything escape into Qt: when it fails, the standard box shows
    // the original error; a failing standard box is only logged.
    try {
        if (installedDisplay())
            installedDisplay()(error);
        else
            ShowStandardException(error);
        return;
    } catch (...) {
        // With no display installed this is a second try of the standard box, since the first try
        // was what failed.
        try {
            ShowStandardException(error);
            return;
        } catch (...) {
        }
    }
    qWarning() << "Fehler bei der Anzeige einer Ausnahme:" << ExceptionMessage(error);
}

bool Guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        // An event whose handler threw is reported to Qt as not handled.
        return false;
    }
}
