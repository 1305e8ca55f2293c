// The program's own connection to the X server and its atoms, where the program runs on one.
#pragma once

#include <xcb/xcb.h>

// The connection; null where the program runs on no X server (the offscreen platform).
xcb_connection_t* XcbConnection();

// The atom of the name, made where the server has none yet; none when the server does not answer.
xcb_atom_t XcbAtom(xcb_connection_t* c, const char* name);
