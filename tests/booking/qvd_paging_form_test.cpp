// The paging form: closing, a click into the text and Escape only hide it; the page buttons share
// the height below the close button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "booking/qvd_paging_form.h"

namespace {

TEST(PagingForm, ClosingOnlyHidesItAndTheButtonsShareTheColumn) {
    QWidget owner;
    QPointer<TfrmQVDPaging> form = new TfrmQVDPaging(&owner);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->memInfo->isReadOnly());

    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"close", [&] { form->close(); }},
        {"pbClose", [&] { form->pbClose->click(); }},
        {"click into the text", [&] { QTest::mouseClick(form->memInfo->viewport(), Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(form.data(), Qt::Key_Escape); }},
    };
    for (const auto& w : ways) {
        form->show();
        QApplication::processEvents();
        ASSERT_TRUE(form->isVisible()) << w.way;
        w.close();
        EXPECT_FALSE(form->isVisible()) << w.way;
        ASSERT_TRUE(form) << w.way << " must not release the form";
    }

    form->resize(688, 296);
    form->show();
    QApplication::processEvents();
    const int h = (form->height() - form->pbClose->height() - 1) / 2;
    EXPECT_EQ(form->pbBack->height(), h);
    EXPECT_EQ(form->pbForward->height(), h);
    EXPECT_EQ(form->pbForward->y(), form->pbBack->y() + form->pbBack->height());
    EXPECT_EQ(form->pbBack->y(), form->pbClose->height() + 1);
}

}  // namespace
