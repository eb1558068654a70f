// The walk over the starter's windows on a real X display with a window manager (the starter has
// no skins): every text measured against its rectangle, every button pressed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "starter/download_form.h"
#include "tests/walk/support/window_walk.h"

namespace {

struct StarterCase {
    const char* name;
    std::function<void(TfrmDownload&)> state;
};

void PrintTo(const StarterCase& c, std::ostream* os) { *os << c.name; }

class StarterWalk : public ::testing::TestWithParam<StarterCase> {};

TEST_P(StarterWalk, EveryControlWorksAndEveryTextFits)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the walk needs a real display";
    TModalCloser closer;
    std::unique_ptr<TfrmDownload> form;
    auto open = [&]() -> QWidget* {
        form = std::make_unique<TfrmDownload>();
        form->FormCreate();
        GetParam().state(*form);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        closer.Keep(form.get());
        return form.get();
    };
    QStringList findings = WalkWindow(open());
    TWindowWalk presses;
    presses.PressButtons(open);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

const StarterCase kCases[] = {
    {"Download_Beginn", [](TfrmDownload&) {}},
    {"Download_Haelfte",
     [](TfrmDownload& f) {
         f.SetMaxBytes(4 * 1024 * 1024);
         f.AddBytes(2 * 1024 * 1024);
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, StarterWalk, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StarterCase>& info) { return std::string(info.param.name); });

}  // namespace
