#include "shell/check_date_edit.h"

#include "platform/errors.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

TEST(CheckDateEdit, WritesTheDateRaisesOnLettersAndReportsImpossibleDates)
{
    MessageBox::ClearShown();
    QLineEdit edit;
    edit.setText("7");
    CheckDateEdit(&edit, QDate(2031, 3, 1));
    EXPECT_EQ(edit.text(), "08.03.2031");

    edit.setText("ab12");
    try {
        CheckDateEdit(&edit, QDateTime(QDate(2031, 3, 1), QTime(10, 0)));
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), "Überprüfen Sie Ihre Datumseingabe, sie darf nur Ziffern enthalten!");
    }
    EXPECT_EQ(edit.text(), "ab12");
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    edit.setText("31042099");
    EXPECT_NO_THROW(CheckDateEdit(&edit, QDate(2031, 3, 1)));
    EXPECT_EQ(edit.text(), "31042099");
    ASSERT_EQ(MessageBox::ShownTexts(), QStringList{"Aus '31042099' läßt sich kein gültiges Datum erzeugen!"});
    MessageBox::ClearShown();
}

}  // namespace
