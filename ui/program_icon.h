#pragma once
// The icons of the two programs, for their windows (and the desktop entries that show them).
#include <QIcon>

enum class TProgram { Client, Starter };

QIcon ProgramIcon(TProgram program);
