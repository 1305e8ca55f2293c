// Records of points and basic figures: the definition as typed, and the evaluated form that the
// drawing and the after-image history use.
#pragma once

#include "core/bounded_array.h"
#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "core/tvalue.h"

#include <QChar>
#include <QString>

#include <cstdint>

// kind of a point slot; 0 marks an empty slot.
enum TPointKind : std::uint8_t {
    pkEmpty = 0,
    pkPoint = 1,
    pkCircle = 2,
    pkHorizontalLines = 3,
    pkVerticalLines = 4,
    pkPolarCurve = 5,
    pkParametricCurve = 6,
    pkPointSequence = 7,
    pkEquation = 8,
};

struct TPointFunction {
    std::uint8_t kind = pkEmpty;
    TTarvikfunction pV;                 // the definition as one formula
    TTarvikfunction px, Py;             // x and y formulas
    TTarvikfunction Pr;                 // radius; distance of the second line of kinds 3 and 4
    std::uint8_t EquationDimension = 0; // form of the definition
    std::int32_t PColorNo = 0;          // point mark, lines of kinds 3 and 4 ($FFFFFF: not drawn)
    std::int32_t RcolorNo = 0;          // circle or curve
    std::int32_t DcolorNo = 0;          // fill of a disc or band ($FFFFFF: no fill)
    std::uint8_t PtnNo = 0;             // fill pattern number
    std::uint8_t FigType = 0;           // figure sub-type
    bool PAImage = false;               // the point leaves after-images
    bool RAImage = false;               // the figure leaves after-images
    std::uint8_t PWidth = 0;            // point mark size, width of the lines of kinds 3 and 4
    std::uint8_t Lwidth = 0;            // width of the point's auxiliary lines
    std::uint8_t RWidth = 0;            // width of the circle or curve line
    bool canDrag = false;               // the point may be dragged
    bool candragR = false;              // the figure (radius) may be dragged
    std::uint8_t PStyle = 0;            // 0 filled point mark, otherwise hollow
    std::uint8_t Lstyle = 0;            // line style number
    std::uint8_t bdrStyle = 0;          // border style number
    bool visible = false;
    QString Caption;                       // label text
    std::uint8_t LabelPos = 0;             // label position 1..9
    QChar prmChar;                         // letter of the curve parameter ('@' is θ)
    Extended prmD = 0;                     // step of the curve parameter
    TTarvikfunction prmLowStr, PrmHighStr; // bounds of the curve parameter
    bool prmsync = false;                  // parameter synchronisation
    bool LabelAimage = false;              // the label leaves after-images
};

// The evaluated form of a point; also one entry of an after-image snapshot.
struct TPointValue {
    std::uint8_t kind = pkEmpty;
    Extended pxv = 0, Pyv = 0, Prv = 0; // x, y, radius
    std::int32_t PColorNo = 0, RcolorNo = 0, DcolorNo = 0;
    bool PAImage = false, RAImage = false;
    std::int32_t LabelPos = 0;
    std::uint8_t PWidth = 0, Lwidth = 0, RWidth = 0;
    TValue prmLow, prmHigh; // evaluated parameter bounds
    std::uint8_t PStyle = 0, Lstyle = 0;
    bool LabelAimage = false;
};

using TPpointValue = TPointValue*;
using TPntValue = BoundedArray<TPointValue, 1, 22>;
using TPPntValue = BoundedArray<TPpointValue, 1, 22>;
using TAPntValue = BoundedArray<TAValue, 1, 22>;
