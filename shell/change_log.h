#pragma once
// The program's change log, fixed in the program, oldest entry first.
#include <vector>

struct TChangeLogEntry {
    const char* Date;   // dd.mm.yyyy
    const char* Text;   // UTF-8
};

const std::vector<TChangeLogEntry>& ChangeLog();
