#pragma once
// The window moved to shell/log_window.h; its masking and formatting are in request_log.h.
#include "xmlclient/request_log.h"
