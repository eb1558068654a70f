#include "shell/zbq_callback.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <climits>

#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "shell/automation_switches.h"

TZBQCallback::TZBQCallback(const QString& callerUniqueName, const QString& objectPath,
                           const QDBusConnection& connection)
    : FCaller(callerUniqueName), FPath(objectPath), FConnection(connection) {}

void TZBQCallback::TransferBKC(int AngebotID, const QString& HSC, const QString& BKC, QWidget* parent) const {
    QPointer<QWidget> owner(parent);
    const auto fail = [owner] { MessageBox::ShowError(QString::fromUtf8(kCallbackErrorText), owner.data()); };
    if (!IsSet() || !FConnection.isConnected()) {
        fail();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(FCaller, FPath, kCallbackInterface, QStringLiteral("TransferBKC"));
    call << AngebotID << HSC << BKC;
    // The caller's handler may wait for a person; the answer comes when it comes.
    auto* watcher = new QDBusPendingCallWatcher(FConnection.asyncCall(call, INT_MAX));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [fail](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())
            Guarded(fail);
    });
}
