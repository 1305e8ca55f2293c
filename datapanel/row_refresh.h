// The refreshes of the data panel's object rows, called after every change of the object tables
// (store routines, loading, undo, panel commands). Each rebuilds one kind's rows from the
// tables: which rows show, in which place, with which picture, letter colour and pressed state,
// the first free slot, the add button and the panel's height. Without the data panel they keep
// the state that lives in the document: a freed slot's row is shown again for its next object,
// and the after-image colour lists are filled.
#pragma once

void ShowYfxRows();
void ShowCfnRows();
void ShowUsrRows();
// Colours of the point and curve rows and their after-image colours, then ShowPntRows.
void SetPntRowColors();
// Points and figures in the points panel, curves in the curves panel.
void ShowPntRows();
// Typesets the definition of point row n (1..22) again.
void ShowPntRowText(int n);
void ShowSegRows();
