// Which ways a point slot may be dragged.
#pragma once

// Mode -1: any way; 1: in x; 2: in y; 3: in x and y; 4: by its curve parameter; 5: its radius
// or second line; any other mode: never. Only constant formulas can be dragged.
bool Dragable(int mode, int Pntno);
