#include "shell/check_date_edit.h"

#include "platform/errors.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QLineEdit>

void CheckDateEdit(QLineEdit* Edit, const QDate& BaseDate)
{
    const DateEntryResult r = NormaliseDateEntry(Edit->text(), BaseDate, QDate::currentDate());
    switch (r.kind) {
    case DateEntryResult::Ok:
        Edit->setText(r.text);
        break;
    case DateEntryResult::NotDigits:
        Edit->setFocus();
        throw PlatformError(kDateDigitsOnlyText);
    case DateEntryResult::NoDate:
        Edit->setFocus();
        MessageBox::ShowSystem(QApplication::applicationDisplayName(), kDateInvalidText.arg(Edit->text()),
                               MessageBox::System, Edit);
        break;
    }
}

void CheckDateEdit(QLineEdit* Edit, const QDateTime& BaseDate)
{
    CheckDateEdit(Edit, BaseDate.date());
}
