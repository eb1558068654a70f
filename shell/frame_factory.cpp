#include "shell/frame_factory.h"

namespace {
TFrameFactory& Factory() {
    static TFrameFactory factory;
    return factory;
}
}  // namespace

void SetFrameFactory(TFrameFactory factory) { Factory() = std::move(factory); }

const TFrameFactory& FrameFactory() { return Factory(); }
