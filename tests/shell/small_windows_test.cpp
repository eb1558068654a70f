#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

#include "platform/version_block.h"
#include "shell/exe_info.h"
#include "shell/wait_form.h"
#include "shell/web_browser.h"
#include "shell/web_pane.h"
#include "shell/web_view.h"
#include "tests/support/control.h"

namespace {

TEST(WaitForm, ShownForTheScopeAndFreedOnEveryPath)
{
    QWidget main;
    QPointer<TFWaitForm> seen;
    // The guard's destructor must free the window both on a normal return and while an exception
    // unwinds the stack, so the same body runs once each way.
    const auto request = [&](bool fails) {
        const TWaitFormGuard wait(&main);
        seen = FWaitForm;
        EXPECT_TRUE(FWaitForm && FWaitForm->isVisible());
        {
            // A guard inside leaves the window to the outer one.
            const TWaitFormGuard inner(&main);
            EXPECT_EQ(FWaitForm, seen);
        }
        // The inner guard has ended here; had it freed the window, the outer scope would go on
        // without one.
        EXPECT_EQ(FWaitForm, seen);
        if (fails)
            throw std::runtime_error("Fehler");
    };
    for (bool fails : {false, true}) {
        try {
            request(fails);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(FWaitForm, nullptr);
        EXPECT_TRUE(seen.isNull());
    }
    TFWaitForm form;
    EXPECT_EQ(form.size(), QSize(259, 54));
    EXPECT_EQ(Control<QLabel>(&form, "Label1")->text(), "Bitte warten...");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(ExeInfo, VersionValuesFromTheBlock)
{
    QTemporaryDir dir;
    // Works on a copy, so that the built starter keeps its own version block.
    const QString copy = dir.filePath("halvex.exe");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/kvxstarter.exe"), copy));
    ASSERT_TRUE(WriteVersionBlock(copy, "[VersionInfo]\nCompanyName=Sundrel\nFileVersion=2.3.4.5\n"
                                        "LegalTradeMarks=TM\nOriginalFileName=halvex.exe\nComments=Notiz\n"));
    const TExeInfo info(nullptr, copy);
    EXPECT_EQ(info.CompanyName(), "Sundrel");
    EXPECT_EQ(info.FileVersion(), "2.3.4.5");
    EXPECT_EQ(info.LegalTradeMark(), "TM");
    EXPECT_EQ(info.OriginalFileName(), "halvex.exe");
    EXPECT_EQ(info.Comments(), "Notiz");
    // The block has no ProductName, and a missing key reads as an empty string.
    EXPECT_EQ(info.ProductName(), QString());
    EXPECT_EQ(info.OSName(), "Unknown");
    EXPECT_EQ(info.Version(), "1.1.0.0");
    EXPECT_TRUE(info.TempDir().endsWith('/'));
    EXPECT_FALSE(info.ComputerName().isEmpty());

    // A file that does not exist gives empty values and no exception.
    const TExeInfo none(nullptr, dir.filePath("missing.exe"));
    EXPECT_EQ(none.FileVersion(), QString());
}

TEST(PopupBrowser, OwnWindowFreedWhenClosed)
{
    QWidget owner;
    QPointer<TWebPane> pane = OpenPopupBrowser(&owner);
    ASSERT_FALSE(pane.isNull());
    QWidget* window = pane->window();
    EXPECT_EQ(window->objectName(), "HalvexWebBrowser");
    EXPECT_EQ(window->windowTitle(), "HalvexPelora - Desktop Edition");
    // 870 x 959 with its frame where the screen has room for it; on a smaller screen (the test's
    // is 800 x 600) no larger than the screen, so that its title bar stays on it.
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().y() << " " << window->frameGeometry().height();
    EXPECT_EQ(window->frameGeometry().size(), QSize(std::min(870, area.width()), std::min(959, area.height())));
    EXPECT_EQ(PopupBrowserFrame(QRect(0, 0, 1920, 1080)), QRect(525, 60, 870, 959));
    EXPECT_EQ(PopupBrowserFrame(QRect(0, 24, 1280, 776)), QRect(205, 24, 870, 776));
    EXPECT_EQ(pane->objectName(), "wbInfo");
    EXPECT_TRUE(window->isVisible());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pane.isNull());
}

TEST(PopupBrowser, NewWindowsOnlyForWebAddresses)
{
    // Only http and https pass. The upper-case address passes as well, since QUrl lower-cases the
    // scheme; an empty address has no scheme and is refused.
    const std::pair<const char*, bool> cases[] = {
        {"http://media.halvex.de/service/hotelzandrik?htc=1", true}, {"https://www.halvex.de/", true},
        {"HTTPS://www.halvex.de/", true},        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},          {"data:text/html,<b>x</b>", false},
        {"ftp://example.org/", false},           {"about:blank", false},
        {"", false}};
    for (const auto& [address, opens] : cases)
        EXPECT_EQ(IsWebAddress(QUrl(address)), opens) << address;
}

}  // namespace
