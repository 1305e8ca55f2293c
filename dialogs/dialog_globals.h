// The windows of the dialogs that other windows look for before touching them: each pointer is
// null while its window does not exist, and clears itself when the window goes.
#pragma once

#include <QPointer>
#include <QWidget>

class TFmSetColor;

extern QPointer<QWidget> CalcForm;       // formula keypad
extern QPointer<TFmSetColor> FmSetColor; // attribute picker
extern QPointer<QWidget> PntProperty;    // point and figure property dialog
extern QPointer<QWidget> SegProperty;    // connected-figure property dialog
extern QPointer<QWidget> CfxProperty;    // function and relation property dialog
extern QPointer<QWidget> DetailForm;     // options dialog
extern QPointer<QWidget> FormYValue;     // value window
extern QPointer<QWidget> FormIvalue;     // integral window
extern QPointer<QWidget> docForm;        // note window
