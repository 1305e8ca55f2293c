// Plotting by click: the click of the placing modes writes the marker's place (or the point under
// it) into the point dialog's point, into a new point, or into the figure dialog's vertex list.
// Every position is stored through SetPntData, so a plot is one undo step and a modification.
#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/dependency_queries.h"
#include "graphwindow/pick_drag_tool.h"
#include "platform/canvas.h"
#include "render/coordinate_text.h"
#include "render/hover_marks.h"

namespace {

constexpr QPoint NoMarker(-100, -100);

void SetNumber(TTarvikfunction& F, const QString& text) {
    F.TextType = text;
    FormatPointText(F, 1);
}

// Every slot 1..21 holds an object: a new point has nowhere to go.
void TellNoFreePoint() {
    MsgBox(QStringLiteral("これ以上，図形を追加することはできません"), TMsgDlgType::mtError, mbOK);
}

} // namespace

int TPickDragTool::nextpoint(int id1) {
    if (id1 < 1 || id1 > 21) id1 = lastpoint1;
    if (id1 < 1 || id1 > 20) id1 = 1;
    // The origin O (22) is never given; with every slot in use there is no answer, so that no
    // point (perhaps a vertex of other figures) is overwritten.
    for (int k = 0; k < 21; ++k) {
        const int i = (id1 - 1 + k) % 21 + 1;
        if (PntFunctions[i].kind == pkEmpty) return i;
    }
    return 0;
}

void TPickDragTool::plot(int PntNo, int x, int y) {
    if (PntNo < 1 || PntNo >= 22) return;
    TPointFunction rec;
    if (Sno >= 1 && Sno <= 22) {
        rec = PntFunctions[Sno];
    } else {
        const ScaleT& S = *MainScale;
        rec = PntFunctions[PntNo];
        rec.kind = pkPoint;
        SetNumber(rec.px, PixelNumberText(x, S.x, -1));
        SetNumber(rec.Py, PixelNumberText(y, S.y, -1));
        rec.LabelPos = 3;
        rec.canDrag = true;
        rec.EquationDimension = static_cast<std::uint8_t>(DefaultFigureStyle.Dimension);
        rec.pV.TextType =
            QStringLiteral("(") + rec.px.TextType + ListSep + rec.Py.TextType + QStringLiteral(")");
        FormatPointText(rec.pV, 2);
        SetNumber(rec.Pr, QStringLiteral("0"));
        rec.PColorNo = DefaultFigureStyle.ColorNo1;
        rec.RcolorNo = DefaultFigureStyle.RColorNo1;
        rec.PWidth = static_cast<std::uint8_t>(DefaultFigureStyle.Width);
        rec.RWidth = static_cast<std::uint8_t>(DefaultFigureStyle.RWidth);
        rec.Lstyle = static_cast<std::uint8_t>(DefaultFigureStyle.LineStyle);
    }
    rec.Caption = QString(PointLetters[PntNo]);
    SetPntData(PntNo, rec);
}

void TPickDragTool::P1Click(int Tag) {
    const QPoint at = host.MenuAt();
    plot(Tag, at.x(), at.y());
}

void TPickDragTool::GPaintClick(QPoint at, Qt::KeyboardModifiers Shift) {
    // A second click without a move: the marker was taken by the first; place it again here.
    if (lastpointpos == NoMarker) GImageMouseMove(Shift, at.x(), at.y());
    const QPoint pos = lastpointpos;
    ScaleT& S = *MainScale;
    if (dialogs.PointDialogOpen()) {
        const int slot = dialogs.PointDialogSlot();
        TPointFunction* edited = dialogs.PointDialogRecord();
        if (slot < 1 || slot >= 22 || !edited) return;
        TPointFunction candidate = *edited;
        if (Sno >= 1 && Sno <= 22) {
            candidate = PntFunctions[Sno];
            candidate.Caption = edited->Caption;
            // The copy may refer to the edited point itself (Q = P + (1, 1) copied into P).
            const TPointFunction old = PntFunctions[slot];
            PntFunctions[slot] = candidate;
            const bool cycle =
                CheckCircularReference(candidate.pV) || CheckCircularReference(candidate.Pr);
            PntFunctions[slot] = old;
            if (cycle) return;
        } else if (candidate.kind >= pkPoint && candidate.kind <= pkVerticalLines) {
            SetNumber(candidate.px, FormatNumberText(S.x, -1, S.x.VtoW(pos.x())));
            SetNumber(candidate.Py, FormatNumberText(S.y, -1, S.y.VtoW(pos.y())));
            SyncPointFunctionText(candidate, true);
            CompileFormulaText(candidate.pV, slot);
            candidate.canDrag = true;
        } else {
            return;
        }
        *edited = candidate;
        dialogs.PointDialogShowRecord();
        SetPntData(slot, candidate);
        return;
    }
    if (host.Mode() == TGraphMode::Plot) {
        const int n = nextpoint(-2);
        if (n == 0) {
            TellNoFreePoint();
            return;
        }
        plot(n, pos.x(), pos.y());
        Sno = 0;
        lastpointpos = NoMarker;
    } else if (host.SegmentDialogExists()) {
        if (Sno <= 0) {
            const QString text = dialogs.SegVertexText();
            const int start = text.isEmpty() ? 0 : PointIndexOfLetter(text.right(1));
            const int n = nextpoint(start);
            if (n == 0) {
                TellNoFreePoint();
                return;
            }
            plot(n, pos.x(), pos.y());
            Sno = n;
        }
        host.Screen().Pen.Mode = pmMask;
        dialogs.SegInsertVertex(QString(PointLetter(Sno)));
        Sno = 0;
        // The mark stays at the clicked place until the next redraw.
        ShowPointsub(S, TPoint{pos.x(), pos.y()});
        host.ScreenChanged();
        host.Activate();
    }
}
