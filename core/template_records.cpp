/*
 * Builds the prototype records for new formulas, equations and points, and the default style
 * records for new graphs, segments and figures. FillTemplateRecords must run first within itself:
 * BlankFunction is filled before DefaultEquation and DefaultPoint copy it into their formula
 * fields. ResetDefaultStyles can be called again at any time to restore the three style records
 * alone.
 */
#include "core/template_records.h"

TTarvikfunction BlankFunction;
TEquationFunction DefaultEquation;
TPointFunction DefaultPoint;
TGraphStyle DefaultGraphStyle;
TSegmentStyle DefaultSegmentStyle;
TFigureStyle DefaultFigureStyle;

namespace {
constexpr std::int32_t Blue = 0xFF0000;
constexpr std::int32_t White = 0xFFFFFF;
} // namespace

void ResetDefaultStyles() {
    // Aggregate order is ColorNo1, Width, LineStyle; the figure record adds RColorNo1 after the
    // colour and RWidth after the width, then LineStyle and Dimension.
    DefaultGraphStyle = {Blue, 3, 1};
    DefaultSegmentStyle = {Blue, 2, 1};
    DefaultFigureStyle = {Blue, Blue, 4, 3, 1, 1};
}

void FillTemplateRecords() {
    // Value-initialising first clears whatever an earlier call left in the record, before visible
    // is switched on.
    BlankFunction = TTarvikfunction{};
    BlankFunction.visible = true;

    TEquationFunction e;
    // Every formula slot gets a copy of the blank formula, so BlankFunction must already be filled
    // here.
    e.equation = e.equationP = e.equationO = BlankFunction;
    e.LocusPointchar = u'X';
    e.AImage = false;
    e.Colorno = Blue;
    e.Autocalc = true;
    e.visible = true;
    e.HptnNo = 3;
    e.BdrNo = 4;
    e.Lstyle = 1;
    e.Lwidth = 3;
    DefaultEquation = e;

    TPointFunction p;
    p.kind = pkEmpty;
    // All six formula slots of the point start as copies of the blank formula.
    p.pV = p.px = p.Py = p.Pr = p.prmLowStr = p.PrmHighStr = BlankFunction;
    p.EquationDimension = 1;
    p.PColorNo = Blue;
    p.RcolorNo = Blue;
    p.DcolorNo = White;
    p.PtnNo = 3;
    p.FigType = 0;
    p.PAImage = false;
    p.RAImage = false;
    p.PWidth = 4;
    p.Lwidth = 0;
    p.RWidth = 2;
    p.canDrag = true;
    p.candragR = true;
    p.PStyle = 0;
    p.Lstyle = 1;
    p.bdrStyle = 1;
    p.visible = true;
    p.Caption = QStringLiteral("LabelLetter");
    p.LabelPos = 3;
    p.prmChar = u't';
    p.prmD = 0.1L;
    p.prmsync = false;
    p.LabelAimage = false;
    DefaultPoint = p;
}
