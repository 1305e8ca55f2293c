// Where a send of the formula keypad writes: one target kind per entry point, held while that
// entry point waits in its modal show. Every target the caller owns is guarded: when the window
// that owns it is destroyed meanwhile, nothing is written.
#pragma once

#include "core/formula_records.h"
#include "core/numeric.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <variant>

// User function No (1..8), typeset into Image (a QLabel or a row picture) after the store.
struct UserFunctionTarget {
    int No = 0;
    QPointer<QWidget> Image;
};
// The defining formula of parameter Prmid and its value.
struct ParameterTarget {
    int Prmid = 0;
    Extended* Value = nullptr;
    TTarvikfunction* Function = nullptr;
};
// A formula record, typeset into Image when there is one.
struct RecordTarget {
    TTarvikfunction* Function = nullptr;
    QPointer<QWidget> Image;
    bool HasImage = false;
};
// The text of an edit box (a cell of the data table).
struct TextTarget {
    QPointer<QLineEdit> Edit;
};
// A number, shown afterwards in the edit or the combo box it came from.
struct NumberTarget {
    Extended* Value = nullptr;
    QPointer<QLineEdit> Edit;
    QPointer<QComboBox> Combo;
};

using KeypadTargetKind = std::variant<std::monostate, UserFunctionTarget, ParameterTarget,
                                      RecordTarget, TextTarget, NumberTarget>;

struct KeypadTarget {
    KeypadTargetKind Kind;
    // The window that owns the referenced record or value; when it was given and has gone,
    // the target is void.
    QPointer<QObject> Owner;
    bool Guarded = false;

    void Set(KeypadTargetKind K, QObject* OwnerObject) {
        Kind = std::move(K);
        Owner = OwnerObject;
        Guarded = OwnerObject != nullptr;
    }
    void Clear() { *this = KeypadTarget{}; }
    bool OwnerGone() const { return Guarded && !Owner; }
    // A formula image is set: the calculated number does not replace the expression.
    bool HasImage() const {
        if (const auto* u = std::get_if<UserFunctionTarget>(&Kind)) return u->Image != nullptr;
        if (const auto* r = std::get_if<RecordTarget>(&Kind)) return r->HasImage;
        return false;
    }
    bool Empty() const { return std::holds_alternative<std::monostate>(Kind); }
};
