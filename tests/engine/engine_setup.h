// Engine tests run against the token tables built for the '.' and ',' locale.
#pragma once

#include "core/start_globals.h"
#include "engine/token_table.h"

inline void UseDefaultLocaleTokenTables() {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
}
