#pragma once
// The update server's "version.txt": the first two lines count, each "name=value".
#include <QString>
#include <QStringList>

// The first two lines of the text, each ending at its first line feed; a carriage return before it
// stays part of the line. Without any line feed the whole text is the first line and the second is empty.
QStringList FirstTwoLines(const QString& text);

// The value after the first '=' of the first line whose name equals name without regard to case;
// untrimmed; empty when no line carries the name.
QString VersionValue(const QStringList& list, const QString& name);
