// The script commands on figures and after-images: showing, hiding and colouring figures, the
// axes and the grid, clearing after-images per figure and switching them on and off.
#pragma once

#include "core/formula_records.h"

#include <QString>

// ShowObj (mode 1), HideObj (-1), InvShowObj and ShowToggleObj (0) over a list of figure names:
// each figure whose visibility the mode changes is toggled as its name button does; one redraw.
void MacroShowObjects(const QString& names, int mode);
// SetColor (type 0), SetLineColor (1), SetInsideColor (2) of the figure named first; a colour
// that is undefined or outside 0..$FFFFFF does nothing.
void MacroSetColor(const QString& names, const TTarvikfunction& colour, int type);
// Both axes shown (mode 0), hidden (1) or toggled (2), and a redraw; MacroMesh does the same for
// the grid lines.
void MacroAxes(int mode);
void MacroMesh(int mode);
// ClrAImg(names) and ClrAImgData(names): the after-images of the named figures cleared; with
// redraw, the graph is redrawn.
void MacroClearAImages(const QString& names, bool redraw);
// AimgOn and AimgOff: after-images recorded or not, shown on the panel's button; no redraw.
void MacroAimg(bool on);
