// Controls that the property dialogs build alike: attribute buttons for the picker, named check
// boxes, panel colours and the nine label position buttons.
#pragma once

#include "platform/color.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QToolButton;
class QWidget;

// A flat button that shows an attribute's glyph; the picker opens on it.
QToolButton* AttributeButton(QWidget* Parent, const char* Name, const QString& Hint);
QCheckBox* NamedCheck(QWidget* Parent, const char* Name, const QString& Text);
// The widget's background colour.
void SetPanelColor(QWidget* W, TColor C);

// The label position buttons SBLB1..SBLB9 in a 3 x 3 grid (5, the centre, a little larger),
// entries 1..9 of the result. At most one is down: a click releases the others and reports the
// position, 0 when the clicked one went up.
std::array<QToolButton*, 10> LabelPositionButtons(QFrame* Grid,
                                                  std::function<void(int Position)> Chosen);
