// What the point and figure dialog calls of other windows: the formula keypad, the store
// routine, the graph window's mode and the markup menu. The defaults reach the real windows;
// tests put recording fakes in.
#pragma once

#include "core/graph_mode.h"
#include "core/numeric.h"
#include "core/point_records.h"
#include "platform/color.h"

#include <QString>

#include <functional>

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;

struct PointDialogServices {
    // The keypad on a formula record, edited in place (Image shows the formula when sent).
    std::function<void(const QString& Caption, int TextSize, const QFont& CaptionFont,
                       TTarvikfunction& F, QLabel* Image, int Identity, TColor Colour,
                       int StartPos)>
        SetFunction;
    // The keypad as a calculator on a number field.
    std::function<void(const QString& Caption, const QFont& Font, Extended& Value,
                       QLineEdit& Edit, TColor Colour)>
        SetValuePlus;
    // The store routine of point slots.
    std::function<void(int n, TPointFunction rec)> SetPntData;
    // The graph window's interaction mode.
    std::function<TGraphMode()> GraphMode;
    std::function<void(TGraphMode)> SetMode;
    // After closing: the graph window's marker position goes off the view.
    std::function<void()> ForgetMarker;
    // The graph window's markup menu becomes the label combo's context menu and target.
    std::function<void(QComboBox&)> AttachMemoMenu;
    // The step box of parameter row i shows Text.
    std::function<void(int i, const QString& Text)> ShowParamStep;
};

PointDialogServices& PointDialogCalls();
// Every entry back to its default.
void ResetPointDialogCalls();
