/*
 * Defines the shared row heights, dialog offsets, program folder and note window size; all start
 * zero or empty except DocFormSize, which is 308 by 449.
 */
#include "core/window_offsets.h"

int PanelRowHeight = 0;
int PanelRowHeightPlain = 0;
int PanelRowHeightBase = 0;
int PanelRowHeightScaled = 0;

QPoint PanelOffset;

QPoint PrintFormOffset;
QPoint IvalueFormOffset;
QPoint YvalueFormOffset;
QPoint DetailFormOffset;
QPoint CfxPropertyOffset;
QPoint DocFormOffset;
QPoint CalcFormOffset;
QPoint PntPropertyOffset;
QPoint SegPropertyOffset;
QSize DocFormSize{308, 449};

QString ProgramFolder;
