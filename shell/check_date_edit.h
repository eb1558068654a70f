#pragma once
// The date field adapter: the edit's text through the date-entry rules of xmlclient/date_routines.h.
#include "xmlclient/date_routines.h"

#include <QDate>
#include <QDateTime>

class QLineEdit;

// Rewrites the edit's text as a date. Four or more characters that are not all digits: focus on the
// edit and PlatformError with kDateDigitsOnlyText. Digits that build no date: focus on the edit and
// the plain message box with kDateInvalidText; the text stays and nothing is raised.
void CheckDateEdit(QLineEdit* Edit, const QDateTime& BaseDate);
void CheckDateEdit(QLineEdit* Edit, const QDate& BaseDate);
