/*
 * Renders the client's and the starter's icons at 32 by 32 pixels and compares the images, so two
 * programs sharing one picture would fail.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/program_icon.h"

namespace {

TEST(ProgramIcon, EachProgramHasItsOwnIcon)
{
    const QIcon client = ProgramIcon(TProgram::Client);
    const QIcon starter = ProgramIcon(TProgram::Starter);
    ASSERT_FALSE(client.isNull());
    ASSERT_FALSE(starter.isNull());
    const QImage a = client.pixmap(32, 32).toImage();
    const QImage b = starter.pixmap(32, 32).toImage();
    EXPECT_EQ(a.size(), QSize(32, 32));
    EXPECT_NE(a, b);
}

}  // namespace
