/*
 * Defines the redraw's re-entry guards; both start false.
 */
#include "render/redraw.h"

bool GraphDrawing = false;
bool BPntDrawing = false;
