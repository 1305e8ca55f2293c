// Formula records: one formula with its compiled forms, and the record of an explicit function or
// a relation. Plain value records, copied whole (working copies, backups, templates).
#pragma once

#include "core/bounded_array.h"
#include "core/dyn_array.h"
#include "core/tvalue.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <string>

// Constant slots -1..50 of a compiled formula; slot s has token code 226 + s.
using TConstList = BoundedArray<QString, -1, 50>;
using TConstValueList = BoundedArray<TValue, -1, 50>;

struct TTarvikfunction {
    QString TextType;               // the formula as the user typed it
    std::u16string DispType;        // token string for display and typesetting
    std::u16string ExecType;        // postfix token string; empty when not compiled
    TConstList ConstList;           // texts of the constant slots
    TConstValueList constvalueList; // values of the constant slots
    std::uint8_t Lastconst = 0;     // last constant slot in use
    bool visible = false;           // shown
};

// The and/or parts of a relation; also the argument formulas of a script line.
using Tarrayfunctions = DynArray<TTarvikfunction>;
using TarrayOfTTarvikfunction = DynArray<TTarvikfunction>;

struct TEquationFunction {
    TTarvikfunction equation;  // the formula as typed and compiled
    TTarvikfunction equationP; // derived by the relation compiler from equation
    TTarvikfunction equationO;
    Tarrayfunctions subequations;      // the and/or parts of a relation
    BoundedArray<bool, 0, 15> andflgs; // [k]: condition k is joined to k+1 by "and"
    QChar LocusPointchar;              // point letter a relation is tied to; 'X' = none
    bool AImage = false;               // leaves after-images
    std::int32_t Colorno = 0;          // colour 0x00BBGGRR
    bool Autocalc = false;             // recomputed automatically
    bool visible = false;
    std::uint8_t HptnNo = 0; // hatch pattern of a relation's region
    std::uint8_t BdrNo = 0;  // border mode of a relation's region
    std::uint8_t Lstyle = 0; // line style number
    std::uint8_t Lwidth = 0; // line width
};
