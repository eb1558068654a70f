#include "booking/follow_ups.h"

namespace {
TQVDFollowUps& Installed() {
    static TQVDFollowUps followUps;
    return followUps;
}
}  // namespace

void SetQVDFollowUps(TQVDFollowUps followUps) { Installed() = std::move(followUps); }

const TQVDFollowUps& QVDFollowUps() { return Installed(); }
