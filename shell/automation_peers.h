#pragma once
// Who holds the automation object. A caller holds it from its first call of the automation
// interface until it releases it or leaves the bus; a program that the bus started for its callers
// ends when the last one is gone, a normally started one never does.
#include <QSet>
#include <QString>

class TAutomationPeers {
public:
    explicit TAutomationPeers(bool standalone) : FStandalone(standalone) {}

    // True when the caller is new.
    bool Add(const QString& peer);
    // Releasing or leaving the bus. True when the program should end now.
    bool Remove(const QString& peer);
    bool Holds(const QString& peer) const { return FPeers.contains(peer); }
    int Count() const { return static_cast<int>(FPeers.size()); }

private:
    bool FStandalone;
    QSet<QString> FPeers;
};
