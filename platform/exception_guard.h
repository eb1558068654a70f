#pragma once
// Moved to ui/, the widget target; kept so that older includes still build.
#include "ui/exception_guard.h"
