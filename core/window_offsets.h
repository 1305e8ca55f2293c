// Sizes and offsets the data panel sets for the other windows: the height of an object row,
// where the dialogs open relative to their owner window, and where the data panel stands
// relative to the graph window.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

extern int PanelRowHeight;       // 3 * Scaled(FormulaTextSize): one object row
extern int PanelRowHeightPlain;  // 3 * FormulaTextSize
extern int PanelRowHeightBase;   // 3 * FormulaSizeBase
extern int PanelRowHeightScaled; // 3 * Scaled(FormulaSizeBase)

extern QPoint PanelOffset; // the data panel's place relative to the graph window

extern QPoint PrintFormOffset;
extern QPoint IvalueFormOffset;
extern QPoint YvalueFormOffset;
extern QPoint DetailFormOffset;
extern QPoint CfxPropertyOffset;
extern QPoint DocFormOffset;
extern QPoint CalcFormOffset;
extern QPoint PntPropertyOffset;
extern QPoint SegPropertyOffset;
extern QSize DocFormSize; // the note window's size

extern QString ProgramFolder; // folder of the program file
