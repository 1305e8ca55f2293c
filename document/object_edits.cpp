/*
 * Routes the edits of one row by its TRowKind to the matching tables: deletion through the
 * Set…Data store routines or the segment list, after-image removal from Bpnt, the colour fields
 * and the visibility flags. Parameter rows change nothing in any of these, and user-function rows
 * change only on deletion. Each edit records what changed through the change-tracking marks or a
 * document notice. The only redraws made directly here are in the segment deletion and in
 * ClearAimageSub.
 */
#include "document/object_edits.h"

#include "coords/scale.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/segment_records.h"
#include "core/template_records.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/store_routines.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/segment_list.h"

#include <string>

namespace {

// A one-character name of a token, the form the change-tracking name marks take.
std::u16string Name(char16_t token) {
    return std::u16string(1, token);
}

// A relation bound to one of the points P..V or A..N.
bool IsBoundLetter(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('V');
}

} // namespace

void DeleteRowObject(TRowKind kind, int slot) {
    switch (kind) {
    case TRowKind::Yfx: SetYfxData(slot, DefaultEquation); break;
    case TRowKind::Cfn: SetCfnData(slot, DefaultEquation); break;
    case TRowKind::Point:
        // The origin slot keeps its record, so deleting the origin does nothing.
        if (slot != OriginPoint) SetPntData(slot, DefaultPoint);
        break;
    case TRowKind::Usr: SetUsrData(slot, BlankFunction); break;
    case TRowKind::Param: break;
    case TRowKind::Seg:
        // Slots outside 1..lastSegmentNo return before the snapshot, so an invalid deletion leaves
        // no undo step.
        if (slot < 1 || slot > Segments.lastSegmentNo()) return;
        // Like every other deletion: undoable, and the project counts as changed.
        PushUndo();
        // The snapshot is taken before DeleteItem, so undo brings the figure back.
        Segments.DeleteItem(slot);
        NotifyObjects(TRowKind::Seg);
        MarkFiguresChanged();
        RedrawDocument();
        ProjectModified = true;
        break;
    }
}

void ClearAimageSub(TRowKind kind, int slot) {
    ClearAimageData(kind, slot);
    RedrawDocument();
}

void ClearAimageData(TRowKind kind, int slot) {
    // Marked for every kind, even the user-function and parameter kinds whose cases remove
    // nothing.
    MarkAfterImageChanged();
    switch (kind) {
    case TRowKind::Yfx: Bpnt.Deleteyfx(slot); break;
    case TRowKind::Cfn: Bpnt.Deletecfn(slot); break;
    case TRowKind::Point:
        // An empty point slot is skipped; for a used one, the main scale's stored after-image
        // value is also reset to a default TPointValue.
        if (PntFunctions[slot].kind != pkEmpty) {
            Bpnt.DeletePnt(slot);
            MainScale->BPntValue[slot] = TPointValue{};
        }
        break;
    case TRowKind::Seg: Bpnt.deleteSeg(slot); break;
    case TRowKind::Usr:
    case TRowKind::Param: break;
    }
}

void SetObjectColor(TRowKind kind, int slot, std::int32_t Colorno, int Colortype) {
    // Types outside 0..2 return before any table is looked at.
    if (Colortype < 0 || Colortype > 2) return;
    std::int32_t* target = nullptr;
    switch (kind) {
    case TRowKind::Yfx:
        // Functions and relations have one colour, set by type 0 or 1; type 2 leaves target null
        // and changes nothing.
        if (Colortype < 2) target = &YfxFunctions[slot].Colorno;
        break;
    case TRowKind::Cfn:
        if (Colortype < 2) target = &CfnFunctions[slot].Colorno;
        break;
    case TRowKind::Point: {
        TPointFunction& p = PntFunctions[slot];
        target = Colortype == 0 ? &p.PColorNo : Colortype == 1 ? &p.RcolorNo : &p.DcolorNo;
        break;
    }
    case TRowKind::Seg: {
        // Segments are range-checked against SegmentItems.lastno; types 0 and 1 both set Colorno,
        // and type 2 sets DcolorNo.
        if (slot < 1 || slot > SegmentItems.lastno) return;
        Tsegment& s = SegmentItems.Data[slot];
        target = Colortype < 2 ? &s.Colorno : &s.DcolorNo;
        break;
    }
    case TRowKind::Usr:
    case TRowKind::Param: break;
    }
    if (!target) return;
    *target = Colorno;
    if (Colortype == 0) NotifyObjects(kind);
}

void ToggleObjectVisible(TRowKind kind, int slot) {
    switch (kind) {
    case TRowKind::Yfx: {
        TEquationFunction& f = YfxFunctions[slot];
        f.visible = !f.visible;
        // The y1… and C1… token codes run in slot order, so slot 3 gives tk::y1 + 2.
        MarkNamesChanged(Name(static_cast<char16_t>(tk::y1 + slot - 1)));
        MarkFiguresChanged();
        break;
    }
    case TRowKind::Cfn: {
        TEquationFunction& f = CfnFunctions[slot];
        f.visible = !f.visible;
        const std::u16string name = Name(static_cast<char16_t>(tk::C1 + slot - 1));
        MarkNamesChanged(name);
        // A relation bound to a point letter also marks that point's name and the values; a letter
        // whose index falls outside 1..MaxPoints marks only the values.
        if (IsBoundLetter(f.LocusPointchar)) {
            const int p = PointIndexOfLetter(QString(f.LocusPointchar));
            if (p >= 1 && p <= MaxPoints) MarkNamesChanged(Name(PointTokenCodes[p]));
            MarkValuesChanged();
        }
        // With after-images, either its own AImage flag or a snapshot in Bpnt, the figures are
        // marked; otherwise only the values and the relation's name.
        if (f.AImage || Bpnt.findCfnAimg(slot)) {
            MarkFiguresChanged();
        } else {
            MarkValuesChanged();
            MarkNamesChanged(name);
        }
        break;
    }
    case TRowKind::Point: {
        TPointFunction& f = PntFunctions[slot];
        f.visible = !f.visible;
        MarkNamesChanged(Name(PointTokenCodes[slot]));
        MarkFiguresChanged();
        break;
    }
    case TRowKind::Seg: {
        Tsegment& seg = SegmentItems.Data[slot];
        seg.visible = !seg.visible;
        MarkFiguresChanged();
        break;
    }
    case TRowKind::Usr:
    // User functions and parameters return here, so no visibility notice is sent for them.
    case TRowKind::Param: return;
    }
    NotifyDocument({TDocumentChange::Visibility, kind, slot});
}
