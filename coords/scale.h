// The coordinate system and the evaluation state the formula engine reads: the two axes, the
// view window operations, the point and segment mappings with the clipping of long lines, the
// polar snap, the per-column samples and point values.
#pragma once

#include "coords/scale_sub.h"
#include "core/curve_samples.h"
#include "core/layer_images.h"
#include "core/locus_records.h"
#include "core/numeric.h"
#include "core/parameter_records.h"
#include "core/plane_types.h"
#include "core/point_records.h"
#include "platform/canvas_types.h"

#include <array>
#include <cstdint>

class ScaleT {
public:
    ScaleSubT x;
    ScaleSubT y;
    bool SquareQ = false; // keep equal scales on both axes
    bool AxisOn = false;  // axis drawing options
    bool ScaleOn = false;
    bool curveon = false;
    std::uint8_t psmesh = 0; // grid kind
    std::uint8_t Letterposition = 0;
    bool LetterFrac = false;                 // tick labels as fractions
    TPntValue Pntvalue{};                    // evaluated points and figures
    TAPntValue pntAValue;                    // sampled curves of the curve-type points
    BoundedArray<TyfxValue, 1, 20> YfxValue; // explicit functions per pixel column
    TAContinue yfxcontinue;                  // continuity flags per pixel column
    TAValue Xvalue;                          // world x of every pixel column
    TAValue XError;                          // an undefined value in every pixel column
    std::uint8_t FAxisWidth = 1;             // axis pen width in design pixels
    std::uint8_t AxisStyle = 0;              // 0: axes end in an arrow head
    BoundedArray<Tlocus, 1, 22> LocusValue;  // locus samples per point
    TPntValue BPntValue{};                   // point values at the last after-image snapshot
    int ThetaNum = 12;                       // rays of the polar grid
    TParameter Bparameter{};                 // parameters at the last after-image snapshot

    // The ray counts the polar grid steps through.
    static constexpr std::array<int, 14> ThetaNumTable = {1, 2,  3,  4,  5,  6,  8,
                                                          9, 12, 18, 24, 30, 36, 72};

    void SetInit(int pagecontrolHeight, bool SetAll);
    void Init(TLImage& Image);
    // Sets the view window; refuses (false, old view kept) a range that is empty, reversed or
    // not finite on either axis. With AreaRectify on, `align` stretches the range so that a tick
    // step spans whole pixels; a view read back from a project or an undo snapshot was aligned
    // when it was stored and is set without it, so that it does not drift.
    bool SetArea(TLImage& Image, Extended Lx, Extended Ly, Extended Hx, Extended Hy, bool draw,
                 bool align = true);
    bool SetAreaplus(TLImage& Image, Extended Lx, Extended Ly, Extended Hx, Extended Hy, bool draw);
    void AreaSquare(Extended k);
    bool isSquare() const;
    void SetXvalue();

    TPoint WtoV(Extended zx, Extended zy);
    TpointE WtoVE(Extended zx, Extended zy);
    // The pixel ends of a segment (or of the line or ray through the two points for segtype
    // 2 or 9), clipped so that drawing it is safe and correct; false when nothing of a line or
    // ray is visible.
    bool GetWtoVSegE(std::uint8_t segtype, TpointE& pz1, TpointE& pz2, Extended zx1, Extended zy1,
                     Extended zx2, Extended zy2);
    // GetWtoVSegE with every coordinate rounded.
    bool GetWtoVSeg(std::uint8_t segtype, TPoint& pz1, TPoint& pz2, Extended zx1, Extended zy1,
                    Extended zx2, Extended zy2);
    // Where the infinite line through p1 and p2 crosses the border of the output rectangle,
    // ordered from p1 towards p2; false when it misses the rectangle or p1 = p2.
    bool getEdgePoint(TpointE p1, TpointE p2, TpointE& q1, TpointE& q2) const;

    void MeshPositionPolor(int px, int py, Extended& mx, Extended& my, Extended& r1, Extended& t1,
                           Extended& r0, Extended& t0);
    void NextTnum();
    void PreviousTnum();

    void SetAxiswidth(std::uint8_t width1) { FAxisWidth = width1; }
    // The axis pen width in screen pixels, and the tick length of the axis drawer.
    std::uint8_t GetAxiswidth() const;
    int Dd() const;
};

// The one coordinate system, created by the renderer's module initialisation.
extern ScaleT* MainScale;

// The label font size in effect: FontSize, or twice it in presentation mode.
extern std::uint8_t LabelFontSize;
