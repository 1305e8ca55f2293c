/*
 * Defines the QPointer globals through which windows find each dialog; each starts null until its
 * window is assigned.
 */
#include "dialogs/dialog_globals.h"

#include "dialogs/set_color_form.h"

QPointer<QWidget> CalcForm;
QPointer<TFmSetColor> FmSetColor;
QPointer<QWidget> PntProperty;
QPointer<QWidget> SegProperty;
QPointer<QWidget> CfxProperty;
QPointer<QWidget> DetailForm;
QPointer<QWidget> FormYValue;
QPointer<QWidget> FormIvalue;
QPointer<QWidget> docForm;
