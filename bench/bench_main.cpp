// The benchmark program's main: the one application object lives in main and goes before the
// program's exit handlers run, so Qt is never torn down behind it.
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // The frame benchmarks build real windows; they are never shown on a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
