// The client program "halvex.exe".
#include <QLocale>
#include <future>

#include "booking/booking_frame.h"
#include "booking/follow_up.h"
#include "booking/follow_ups.h"
#include "booking/print_qvd.h"
#include "booking/bookings_list_frame.h"
#include "booking/qvd_paging_form.h"
#include "ui/exception_guard.h"
#include "search/price_check.h"
#include "search/search_frame.h"
#include "shell/automation_server.h"
#include "shell/automation_switches.h"
#include "shell/command_line.h"
#include "shell/login_dialog.h"
#include "shell/frame_factory.h"
#include "shell/info_window.h"
#include "shell/main_window.h"
#include "shell/wait_form.h"
#include "ui/password_echo.h"
#include "ui/program_icon.h"
#include "ui/qt_translations.h"
#include "ui/start_warmup.h"
#include "platform/system_state.h"

namespace {

int RunClient(TStartWarmUp& warmUp);

}  // namespace

int main(int argc, char** argv) {
    // Every date of the program is written and read as dd.mm.yyyy.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (const std::optional<int> registered = HandleStartSwitches(argc, argv))
        return *registered;
    TStartWarmUp warmUp;
    GuardedApplication app(argc, argv);
    InstallQtTranslations();
    UseStarPasswordEcho();
    warmUp.StartFontDatabase();
    // The start reads the settings before any handler guards it: a file that cannot be read ends
    // the start with its error instead of an uncaught exception.
    try {
        return RunClient(warmUp);
    } catch (...) {
        ShowStandardException(std::current_exception());
        return 1;
    }
}

namespace {

int RunClient(TStartWarmUp& warmUp) {
    QApplication::setApplicationName(QStringLiteral("HalvexPelora - Desktop"));
    // A start from the starter shows its sign-on dialog first; the main window is built behind it.
    // An offline machine shows its message instead: the question runs while the dialog is built.
    if (OpensLoginDialogFirst(ParseCommandLine(QCoreApplication::arguments()))) {
        std::future<bool> offline = std::async(std::launch::async, [] { return IsInternetOffline(); });
        OpenStartLoginDialog([&offline] { return !offline.get(); });
    }
    warmUp.Wait();
    // The picture loaders are started only now: the start dialog takes the icon when it comes.
    QApplication::setWindowIcon(ProgramIcon(TProgram::Client));
    RegisterAtStart(QCoreApplication::arguments());

    // The tabs of the main window hold the search and booking frames.
    TFrameFactory factory;
    factory.NewSearchFrame = [](QWidget* sheet, THalvexHost& host) { return new TframKVX(sheet, host); };
    factory.NewBookingFrame = [](QWidget* sheet, THalvexHost& host) { return new TframQVD(sheet, host); };
    factory.NewBookingsList = [](QWidget* page, THalvexHost& host) { return new TframBuchungen(page, host); };
    factory.NewPagingForm = [](QWidget* owner) { return new TfrmQVDPaging(owner); };
    SetFrameFactory(std::move(factory));

    // What a booking answer may ask for next.
    TQVDFollowUps followUps;
    followUps.Direktinkasso = [](TQVDRequest& request, TQVDResponse& response, const THalvexHeader&, QWidget* parent) {
        return RunDirektinkasso(request, response, parent);
    };
    followUps.SubMask = [](TQVDRequest& request, TQVDResponse& response, const QString& answer, const THalvexHeader&,
                           QWidget* parent) { return RunSubMasks(request, response, answer, parent); };
    followUps.PaymentMasks = [](TQVDRequest& request, TQVDResponse&, const QString& answer, const THalvexHeader&,
                                QWidget* parent) { return RunPaymentMasks(request, answer, parent); };
    followUps.PrintConfirmation = [](const TQVDResponse& response, bool, const THalvexSession& session, QWidget* parent) {
        TQVDPrint print;
        print.PrintBestaetigung(response, session, parent);
    };
    // The wait window of long requests, shown and painted before the request and gone however it ends.
    auto waitWindow = [](QWidget* parent) -> std::shared_ptr<void> {
        return std::make_shared<TWaitFormGuard>(parent ? parent->window() : nullptr);
    };
    followUps.WaitWindow = waitWindow;
    SetQVDFollowUps(std::move(followUps));

    // The price check's windows: the information window with the operator's remarks, the wait window.
    TPriceCheckWindows checkWindows;
    checkWindows.ShowInfo = [](const TVembaVerifyResponse& answer, bool flightHotel) {
        if (frmInfo)
            frmInfo->ShowInfo(&answer, flightHotel);
    };
    checkWindows.CloseInfo = [] {
        if (frmInfo && frmInfo->isVisible())
            frmInfo->close();
    };
    checkWindows.WaitWindow = waitWindow;
    SetPriceCheckWindows(std::move(checkWindows));

    TfrmKVXMain window(QCoreApplication::arguments());
    if (!window.FormCreate())
        return 1;
    window.show();
    // A refused sign-on ends the program before its message loop starts.
    if (window.Terminated())
        return 1;
    StartAutomationServer(window);
    return QApplication::exec();
}

}  // namespace
