#include "shell/automation_peers.h"

bool TAutomationPeers::Add(const QString& peer) {
    if (peer.isEmpty() || FPeers.contains(peer))
        return false;
    FPeers.insert(peer);
    return true;
}

bool TAutomationPeers::Remove(const QString& peer) {
    // Only a caller that held the object can be the last one to let it go.
    if (!FPeers.remove(peer))
        return false;
    return !FStandalone && FPeers.isEmpty();
}
