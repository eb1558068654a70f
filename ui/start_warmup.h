#pragma once
// Reads what the first window needs in the background while the main thread is busy: the font
// configuration (its files and caches take about as long as the connection to the display) and the
// collation rules that sort the skin list while the application object connects; then the session
// bus connection, the widgets' font database and the fallback fonts of the program font while the
// first window is built.
#include <thread>

class TStartWarmUp {
public:
    TStartWarmUp();
    ~TStartWarmUp();
    TStartWarmUp(const TStartWarmUp&) = delete;
    TStartWarmUp& operator=(const TStartWarmUp&) = delete;

    // Waits for the reading to end; call before the application object is built.
    void Wait();
    // Once the application object exists: starts the font database's part (waits for the first).
    void StartFontDatabase();

private:
    std::thread FThread;
    std::thread FBus;
};
