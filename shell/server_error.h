#pragma once
// The display of a service error answer.
#include <QString>

// Error text and number taken from the whole answer, formatted as the box shows them.
QString ServerErrorText(const QString& answer);
// Shows ServerErrorText in an error box.
void ShowServerError(const QString& answer);
