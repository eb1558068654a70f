#pragma once
// Moved to ui/, the widget target; kept so that older includes still build.
#include "ui/message_box.h"
