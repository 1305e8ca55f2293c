// The layered redraw of the graph and its re-entry guards.
#pragma once

extern bool GraphDrawing; // a DrawGraph is under way
extern bool BPntDrawing;  // the after-image replay is under way
