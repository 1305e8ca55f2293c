#include "document/project_reader_legacy.h"

#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/letter_tables.h"
#include "core/numeric.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"

#include <array>
#include <cmath>

namespace {

// Before 2.7 a file had 20 point slots: P Q R S T, then A to M and the origin, which now sit
// two places further on, after U and V.
constexpr int OldPointSlots = 20;
constexpr int FirstMovedSlot = 6;
constexpr int SlotShift = 2;

// The tag compared with a whole literal tag, so that no text is built for it.
bool AtLeast(const QString& tag, QStringView versionTag) {
    return QStringView(tag) >= versionTag;
}

// A limit of the old interval as formula text, in the locale, as the integral window writes one.
QString LimitText(Extended v) {
    QString s = FormatGeneral(v, 15, DecimalSep);
    ExponentToPower(s);
    return s;
}

} // namespace

TVersionGates VersionGates(const QString& Tag) {
    TVersionGates g;
    g.v17 = AtLeast(Tag, u"Tarvik/win 1.7");
    g.v19 = AtLeast(Tag, u"Tarvik/win 1.9");
    g.v20 = AtLeast(Tag, u"Tarvik/win 2.0");
    g.v21 = AtLeast(Tag, u"Tarvik/win 2.1");
    g.v22 = AtLeast(Tag, u"Tarvik/win 2.2");
    g.v25 = AtLeast(Tag, u"Tarvik/win 2.5");
    g.v26 = AtLeast(Tag, u"Tarvik/win 2.6");
    g.v27 = AtLeast(Tag, u"Tarvik/win 2.7");
    g.v28 = AtLeast(Tag, u"Tarvik/win 2.8");
    return g;
}

int PointSlotsOf(const TVersionGates& Gates) {
    return Gates.v27 ? MaxPoints : OldPointSlots;
}

void MoveOldPointRows(TRowListState<MaxPoints>& Rows, int n) {
    for (int i = n; i >= FirstMovedSlot; --i) {
        Rows.order[i + SlotShift] = Rows.order[i];
        Rows.DataVisible[i + SlotShift] = Rows.DataVisible[i];
    }
    for (int i = FirstMovedSlot; i < FirstMovedSlot + SlotShift; ++i) {
        Rows.order[i] = 0;
        Rows.DataVisible[i] = true;
    }
}

int OldPointSlot(int Entry, const TVersionGates& Gates) {
    if (!InRange(Entry, 1, PointSlotsOf(Gates))) return 0;
    return !Gates.v27 && Entry >= FirstMovedSlot ? Entry + SlotShift : Entry;
}

int VertexInCurrentSlots(int v, const TVersionGates& Gates) {
    if (v == 252) return OriginPoint;
    if (v == XAxisVertex || v == YAxisVertex) return v;
    // The old origin, slot 20, moves to 22 with the slots before it: the point slots moved by
    // two from 6 on, and the orders moved the same way. No file of those versions is at hand to
    // confirm the origin's number.
    return OldPointSlot(v, Gates) > 0 ? OldPointSlot(v, Gates) : -1;
}

void CompleteOldFigure(TPointFunction& P) {
    if (P.kind != pkCircle && P.kind != pkPolarCurve) return;
    if (P.kind == pkPolarCurve) {
        P.prmLowStr.TextType = QStringLiteral("0");
        P.PrmHighStr.TextType = QStringLiteral("2Pi");
        P.RWidth = P.Lwidth;
        P.RcolorNo = P.PColorNo;
        P.prmChar = u'@';
    }
    P.Lwidth = 0;
}

void LimitOldDragFlags(TPointFunction& P) {
    P.canDrag = P.canDrag && (IsConstantFunction(P.px) || IsConstantFunction(P.Py));
    P.candragR = P.candragR && IsConstantFunction(P.Pr);
}

void ReadOldIntervalLimits(TProjectTokens& T) {
    T.Need();
    const Extended start = T.Real(-1);
    const Extended end = T.Real(1);
    Iinterval.SliceNo = T.Ranged(10, 1, 100000);
    T.EndLine();
    if (std::isfinite(start)) Iinterval.Sfunc.TextType = LimitText(start);
    if (std::isfinite(end)) Iinterval.Efunc.TextType = LimitText(end);
}

void ReadOldPanels(TProjectTokens& T) {
    // Old panel i is the panel NewPanel[i] now; the old list had no place for the kinds of
    // panels 3 and 8.
    constexpr std::array<int, 9> NewPanel{0, 1, 2, 4, 6, 5, 7, 8, 3};
    TPanelState& p = PanelState;
    T.Need();
    for (int i = 1; i <= 6; ++i) p.SpanelTop[NewPanel[i]] = T.Int(p.SpanelTop[NewPanel[i]]);
    p.SpanelTop[3] = p.SpanelTop[4];
    p.SpanelTop[8] = 2000;
    for (int i = 1; i <= KindPanels; ++i) p.SpanelVisible[NewPanel[i]] = T.Bool(false);
    p.SpanelVisible[3] = p.SpanelVisible[4];
    p.SpanelVisible[8] = false;
    T.EndLine();
}

std::int32_t PaletteColour(std::int32_t Number) {
    if (!InRange(Number, 0, 15))
        throw ProjectTextDamaged{QStringLiteral("色の番号 %1 は 0 から 15 までです").arg(Number)};
    return std::int32_t(StandardPaletteColor(Number));
}
