#include "ui/start_warmup.h"

#include <QCollator>
#include <QDBusConnection>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <fontconfig/fontconfig.h>

namespace {

void ReadFontConfiguration() {
    if (!FcInit())
        return;
    // Listing the families loads the caches the font database of the widgets reads next.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    if (pattern && objects)
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects))
            FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
}

void WarmUp() {
    ReadFontConfiguration();
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    (void)collator.compare(QStringLiteral("a"), QStringLiteral("b"));
}

void ConnectSessionBus() {
    // Accessibility asks the session bus when the first text is set; the automation server needs
    // it too.
    (void)QDBusConnection::sessionBus().isConnected();
}

void LoadProgramFont() {
    // The font database and its fallback lists are shared by all threads (the engines are not).
    const QFontMetrics metrics(QGuiApplication::font());
    (void)metrics.horizontalAdvance(QStringLiteral("Anmelden"));
}

}  // namespace

TStartWarmUp::TStartWarmUp() : FThread(WarmUp) {}

TStartWarmUp::~TStartWarmUp() { Wait(); }

void TStartWarmUp::Wait() {
    for (std::thread* thread : {&FThread, &FBus})
        if (thread->joinable())
            thread->join();
}

void TStartWarmUp::StartFontDatabase() {
    Wait();
    if (!QGuiApplication::instance())
        return;
    // Apart: connecting waits on the bus daemon, the fonts on the processor.
    FBus = std::thread(ConnectSessionBus);
    FThread = std::thread(LoadProgramFont);
}
