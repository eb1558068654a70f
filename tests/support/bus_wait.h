#pragma once
// Waiting for the bus inside a test: the object under test lives on this thread, so a test never
// blocks on a reply but runs the event loop until it has come.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QThread>

#include <climits>
#include <functional>

inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Calls without a time-out, as the clients of the automation object must, and waits for the reply.
inline QDBusMessage CallAndWait(const QDBusConnection& connection, const QString& service, const QString& path,
                                const QString& iface, const QString& method, const QVariantList& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, iface, method);
    call.setArguments(args);
    QDBusPendingCallWatcher watcher(connection.asyncCall(call, INT_MAX));
    if (!WaitUntil([&] { return watcher.isFinished(); }))
        return QDBusMessage::createError(QStringLiteral("test.Timeout"), QStringLiteral("no reply"));
    return watcher.reply();
}
