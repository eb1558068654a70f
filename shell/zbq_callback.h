#pragma once
// The callback an automation caller passes with FillQVD: its object on the caller's own
// connection. The booking frame holds it as a value (ZBQCallback) and hands the booking number back
// through it. It is addressed by the caller's unique bus name, which the bus never gives to another
// connection, so the number only ever reaches the caller that opened the tab.
#include <QDBusConnection>
#include <QPointer>
#include <QString>
#include <QWidget>

inline const char* const kCallbackErrorText = "Aufruffehler Backoffice";

class TZBQCallback {
public:
    // No callback: the tab was not opened through automation, or the caller passed the path "/".
    TZBQCallback() = default;
    TZBQCallback(const QString& callerUniqueName, const QString& objectPath,
                 const QDBusConnection& connection = QDBusConnection::sessionBus());

    bool IsSet() const { return !FCaller.isEmpty() && !FPath.isEmpty() && FPath != QLatin1String("/"); }
    const QString& Caller() const { return FCaller; }
    const QString& Path() const { return FPath; }

    // Halvex.IZBQCallbackIntf.TransferBKC(AAngebotID, AHSC, ABKC), sent without waiting: the caller may
    // call back into the client while it handles it. An error reply (the caller gone, its handler
    // failing) shows the error box "Aufruffehler Backoffice" on parent; success shows nothing.
    void TransferBKC(int AngebotID, const QString& HSC, const QString& BKC, QWidget* parent = nullptr) const;

private:
    QString FCaller;
    QString FPath;
    QDBusConnection FConnection{QString()};
};
