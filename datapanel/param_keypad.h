// How the parameter rows reach the formula keypad. The keypad fills this table at start-up;
// until then each entry leaves its arguments as they are, as a keypad closed without sending.
#pragma once

#include "core/formula_records.h"
#include "core/numeric.h"
#include "platform/color.h"

#include <QFont>
#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;

struct TParamKeypad {
    // Gives parameter prmid a value or a defining formula, labelled by its name button; f and v
    // come back as the keypad sent them.
    std::function<void(const QAbstractButton& label, int prmid, TTarvikfunction& f, Extended& v,
                       TColor colour)>
        SetPrmValue = [](const QAbstractButton&, int, TTarvikfunction&, Extended&, TColor) {};
    // A number field: value and the edit's text come back as the keypad sent them.
    std::function<void(const QString& caption, const QFont& font, Extended& value, QLineEdit* edit,
                       TColor colour)>
        SetValuePlus = [](const QString&, const QFont&, Extended&, QLineEdit*, TColor) {};
};

TParamKeypad& ParamKeypad();
