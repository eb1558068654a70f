#pragma once

#include <QString>

// The text of an answer line: after its first '>' up to its first "</line>" (the whole rest without one).
QString LineText(const QString& line);
