// The options dialog's OK after every check has passed: the pages' values into the option
// globals, the recompiles they call for, and the one redraw.
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/number_utils.h"
#include "core/palette.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "dialogs/options_dialog.h"
#include "dialogs/options_services.h"
#include "dialogs/panels_page.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "render/font_size.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int MinArcSize = 4, MaxArcSize = 200;
// Label text sizes the project file keeps.
constexpr int MaxTextSize = 200;

std::u16string Token(char16_t t) {
    return std::u16string(1, t);
}

// The combo's number rounded; false for a text that is no number or out of the integer range.
bool RoundedComboValue(const QComboBox& C, int& N) {
    Extended x = 0;
    int code = 0;
    ValExtended(C.currentText(), x, code);
    // A nonzero code means the text did not convert, and the 1E9 bound keeps the cast within int.
    // N is written only on success. nearbyint rounds under the current mode, by default to even:
    // 12.5 gives 12 and 13.5 gives 14.
    if (code != 0 || !std::isfinite(x) || std::fabs(x) > 1E9L) return false;
    N = static_cast<int>(std::nearbyint(x));
    return true;
}

void RecompileUserFunctions() {
    for (TTarvikfunction& f : UserFunctions)
        if (!f.TextType.isEmpty()) CompileFormulaText(f, KindUserFunction);
}

// Each relation's text again, then the relations in the order of their references.
void RecompileRelations() {
    for (TEquationFunction& e : CfnFunctions)
        if (!e.equationO.TextType.isEmpty()) CompileFormulaText(e.equationO, KindRelation);
    CompileAllEquations();
}

// Every formula that the x axis variable enters: after x and θ swapped roles.
void RecompileEverything() {
    for (TEquationFunction& e : YfxFunctions)
        if (!e.equation.TextType.isEmpty()) CompileFormulaText(e.equation, KindExplicit);
    RecompileUserFunctions();
    RecompileRelations();
    // Points are numbered from 1; each non-empty point compiles its four formulas with its own
    // number as the kind.
    for (int i = 1; i <= MaxPoints; ++i) {
        TPointFunction& p = PntFunctions[i];
        if (p.kind == pkEmpty) continue;
        for (TTarvikfunction* f : {&p.px, &p.Py, &p.Pr, &p.pV})
            if (!f->TextType.isEmpty()) CompileFormulaText(*f, i);
    }
}

} // namespace

// The Mark calls made here and in the scale step set the flags that ApplyAreaOptions reads to
// decide whether to redraw.
void TDetailForm::ApplyGraphOptions() {
    ShowProperty = cbShowProperty->isChecked();
    AimgOfPaint = cbAimgOfPaint->isChecked();
    AimgOnMouseup = cbAImgMouseup->isChecked();
    SegmentShowSync = cbShowSync->isChecked();
    Cmode = cbNRadius->isChecked() ? 1 : 2;
    Tmode = cbTheta->isChecked() ? 1 : 2;
    capStyle = !sbEs0->isChecked();

    if (sliceno != Iinterval.SliceNo) {
        Iinterval.SliceNo = sliceno;
        MarkNamesChanged(Token(tk::Intgr));
        MarkValuesChanged();
    }
    if (cbComplex->isChecked() != ComplexMode) {
        ComplexMode = cbComplex->isChecked();
        MarkNamesChanged(Token(tk::Sqrt));
        MarkValuesChanged();
        MarkAllChanged();
    }
    // Writes a byte option and marks values only when the option actually differs, so an unchanged
    // option triggers no recalculation.
    const auto take = [](std::uint8_t& option, int v) {
        if (option == v) return;
        option = static_cast<std::uint8_t>(v);
        MarkValuesChanged();
    };
    take(DrawMode, Dmode);
    take(AfterImageColorNo, Aino);
    take(ScanWidth, Swidth);
    // circleMode is left to SetAngleMode, which also marks the circles and polar curves.

    if (Tmode != ThetaMode) {
        // A new theta mode recompiles the user functions and relations before the parameter rows
        // are notified.
        ThetaMode = static_cast<std::uint8_t>(Tmode);
        RecompileUserFunctions();
        RecompileRelations();
        NotifyObjects(TRowKind::Param);
        MarkAllChanged();
        MarkValuesChanged();
    }
    if (NewRows != RowNo || NewColumns != ColumnNo) SetTableSize(NewRows, NewColumns);
    int arc = 0;
    // A text that is no number, or that falls outside MinArcSize..MaxArcSize, leaves MarkSize as
    // it was.
    if (RoundedComboValue(*CbArcSize, arc) && arc >= MinArcSize && arc <= MaxArcSize) MarkSize = arc;

    SetStandardPalette();
    SetAngleMode(kmode, Amode, Lmode, static_cast<std::uint8_t>(Cmode));
    // Runs on every OK, after SetAngleMode, even when the theta block above has already recompiled
    // the relations.
    RecompileRelations();
    InvertDisplay = sbreverse->isChecked();
}

// Copies the scale page into the main scale's two axes and into the label, mesh and axis options,
// then handles a change of the x axis variable.
void TDetailForm::ApplyScaleOptions() {
    ScaleT& S = *MainScale;
    struct Axis {
        ScaleSubT& a;
        QCheckBox *axes, *grid, *value, *guide;
        QComboBox* step;
        QLineEdit* letter;
        Extended typed;
    };
    // Each Axis is a copy, but its member a is a reference, so the writes land in S.x and S.y.
    // Steps holds the tick steps that ValidateOptions read.
    for (Axis x : {Axis{S.x, CheckXAxes, CheckXScale, CheckXValue, cbXscale, EditX, EditLx, Steps[0]},
                   Axis{S.y, CheckYAxes, CheckYScale, CheckYValue, cbYScale, Edity, EditLy, Steps[1]}}) {
        x.a.AxesVisible = x.axes->isChecked();
        x.a.ScaleVisible = x.grid->isChecked();
        x.a.SvalueVisible = x.value->isChecked();
        x.a.ScaleGuideVisible = x.guide->isChecked();
        // A step of 0 keeps the old one; a negative one counts by its size.
        if (x.typed != 0) x.a.Base = std::fabs(x.typed);
        // The combo is rewritten with the step actually kept: a typed -0.5 shows 0.5, and a typed
        // 0 shows the old step.
        x.step->setEditText(FormatGeneral(x.a.Base, 11, DecimalSep));
        x.a.Letter = x.letter->text();
        x.a.SetSletter();
    }
    // When the letter changes, every formula is recompiled below, after the scale and the fonts
    // have been written.
    const QChar variable = sbVLX->isChecked() ? QChar(u'x') : QChar(u'@');
    const bool variableChanged = variable != S.x.variableLetter;
    S.x.variableLetter = variable;

    // On a failed read SfSize keeps the LabelFontSize that FormShow put there. In presentation
    // mode the typed size is halved (24 becomes 12) before the 5..200 test.
    if (RoundedComboValue(*cbTextSize, SfSize) && PresentationMode) SfSize /= 2;
    if (SfSize > 4 && SfSize <= MaxTextSize) FontSize = SfSize;
    SetFontSize(S);

    for (int k = 1; k <= 4; ++k)
        if (RBmesh[k]->isChecked()) S.psmesh = static_cast<std::uint8_t>(RBmesh[k]->group()->id(RBmesh[k]));
    // Keys 1..3 are style 0 with widths 1..3, and keys 4..6 are style 1; key 5 gives style 1 with
    // width 2, the inverse of FormShow's choice.
    for (int k = 1; k <= 6; ++k)
        if (sbL[k]->isChecked()) {
            S.AxisStyle = static_cast<std::uint8_t>((k - 1) / 3);
            S.SetAxiswidth(static_cast<std::uint8_t>(k > 3 ? k - 3 : k));
            break;
        }
    // sbLP1 gives 1, sbLP0 gives 2, and neither gives 0.
    S.Letterposition = sbLP1->isChecked() ? 1 : sbLP0->isChecked() ? 2 : 0;
    S.LetterFrac = sbfrc->isChecked();
    AxisType = sbAtRect->isChecked() ? 0 : 1;
    MeshColorNo = sbAxesColor0->isChecked() ? 0 : 1;
    AddDegreeLetter[0] = cbDegree->isChecked();
    AddDegreeLetter[1] = cbAddi->isChecked();
    // Marked on every OK, so the last branch of ApplyAreaOptions finds IsScaleChanged true.
    MarkScaleChanged();

    if (variableChanged) {
        RecompileEverything();
        MarkNamesChanged(Token(tk::Theta));
        NotifyObjects(TRowKind::Param);
        MarkValuesChanged();
    }
    SelectColorScheme(MeshColorNo);
}

// The last apply step and the one that redraws: a new screen size or typed bounds go through
// SetArea; otherwise Redraw runs when any flag was marked.
void TDetailForm::ApplyAreaOptions() {
    ScaleT& S = *MainScale;
    OptionsDialogServices& c = OptionsDialogCalls();
    // Compared before VHigh is overwritten; NewWidth and NewHeight are the sizes that
    // ValidateOptions accepted.
    const bool sizeChanged = NewWidth != S.x.VHigh || NewHeight != S.y.VHigh;
    S.x.VHigh = NewWidth;
    S.y.VHigh = NewHeight;
    AreaRectify = cbRectOn->isChecked();
    AreaFixed = cbArea->isChecked();
    AreaSizeByFile = cbScreensize->isChecked();
    // Read before ControlPalette is cleared, so the branches below can still resize for a palette
    // that was showing.
    const bool paletteShown = AreaInitialized && ControlPalette;
    if (AreaInitialized) ControlPalette = false;

    // Unedited bounds hold the exact view, so comparing them tells what was typed.
    const std::array<Extended, 4> view{S.x.Low, S.x.High, S.y.Low, S.y.High};
    if (sizeChanged) {
        // A new size wins over typed bounds: the view keeps its window on the new size.
        c.GResize();
        // SetArea takes x low, y low, x high, y high, hence the index order.
        c.SetArea(view[0], view[2], view[1], view[3]);
    } else if (Bounds != view) {
        // Typed bounds: values are marked so that the new view is recalculated.
        if (paletteShown) c.GResize();
        MarkValuesChanged();
        c.SetArea(Bounds[0], Bounds[2], Bounds[1], Bounds[3]);
    } else {
        if (paletteShown) c.GResize();
        if (IsValuesChanged() || IsAllChanged() || IsScaleChanged()) c.Redraw();
    }
}

// Font names are taken exactly as the combos show them, without any check.
void TDetailForm::ApplyFontOptions() {
    SctickerEditFont = cbFontStickerEdit->currentText();
    ScriptEditFont = cbFontScriptEdit->currentText();
    SctickerSmallFont = cbFontStickerSmall->currentText();
    SctickerLargeFont = cbFontStickerLarge->currentText();
}

void TDetailForm::ApplyDataPanels() {
    datapanel->ApplyDataPanels();
}
