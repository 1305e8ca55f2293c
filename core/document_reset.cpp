/*
 * Puts the document back to its new-document state in separate steps: options and settings,
 * parameters, the object tables, and the notes with their scripts. The texts a reset assigns are
 * built once in a static TResetTexts, which ClearAllObjects copies in. RebuildMemoText rewrites
 * MemoLines from the script subs and empties every sticker slot. ClearMacroAndMemos calls it
 * first, then drops those lines as well.
 */
#include "core/document_reset.h"

#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/palette.h"
#include "core/registry_settings.h"
#include "core/sound.h"
#include "core/template_records.h"

namespace {

// Fills the after-image colour tables and is the new background colour.
constexpr std::int32_t NoColor = 0xFFFFFF;
// Blue in the 0x00BBGGRR order.
constexpr std::int32_t Blue = 0xFF0000;

// A blank formula holding only a source text, shown; the value window's function and the
// integration limits start from it.
TTarvikfunction BlankWithText(const QString& text) {
    TTarvikfunction f = BlankFunction;
    f.TextType = text;
    f.visible = true;
    return f;
}

// The texts a reset gives every document, made once and shared: the points' captions (their
// letters) and the value list's entries y1, y2, ...
struct TResetTexts {
    BoundedArray<QString, 1, MaxPoints> captions;
    // Sized from YvalueFunctions' upper bound, so there is one text for each slot of the value
    // list.
    BoundedArray<QString, 1, decltype(YvalueFunctions)::High()> values;
    TResetTexts() {
        for (int i = 1; i <= MaxPoints; ++i) captions[i] = PointLetters[i];
        for (int i = 1; i <= values.High(); ++i) values[i] = QStringLiteral("y%1").arg(i);
    }
};

// Built on the first call and reused by every later reset.
const TResetTexts& ResetTexts() {
    static const TResetTexts texts;
    return texts;
}

} // namespace

void ResetDocumentOptions() {
    // Stopped first, so that no sound of the previous document goes on playing.
    Sound.StopWave();

    VectorOn = false;
    PrintIntegerMultiple = false;
    ComplexMode = false;
    AllowSqrtN = true;
    LiveDrag = true;
    AimgOfPaint = false;
    AimgOnMouseup = false;
    DraggableView = false;
    ShowProperty = false;
    SegmentShowSync = false;
    KakuMode = 1;
    LogMode = 2;
    AreaMode = 1;
    AreaFixed = false;
    AreaRectify = true;
    DrawMode = 1;
    capStyle = false;
    circleMode = 1;
    ThetaMode = 1;
    AxisType = 0;
    ScanWidth = 4;
    DegreeFont = false;
    iFont = false;
    AddDegreeLetter[0] = AddDegreeLetter[1] = false;
    CanAImg = true;
    AfterImageColorNo = 2;
    MarkerColorNo = 0;
    MarkerSize = 3;
    MacroDepth = 0;
    PrintOption = 0;
    RepeatIntervalBase = 80;
    RepeatDelay = 500;
    // Follows the base, so it starts at 80 ms.
    RepeatInterval = RepeatIntervalBase;
    SetStandardPalette();
    BackColor = NoColor;
    // 10 * 3 / 2 = 15, the same value the global starts with.
    FontSize = 10 * 3 / 2;
    MarkSize = 32;
    MeshWidth = 1;
    BackgroundOn = false;
    BGMode = 1;
    BGStretch = true;
    StickerStyle = 3;
    StickerColor = Blue;
    StickerSize = 12;
    StickerBGColorNo = 0;

    YvalueFunction = BlankWithText(QStringLiteral("1"));
    YvalueValue = EmptyValue(1);

    MeshColorNo = 0;
    SelectColorScheme(0);
    ResetDefaultStyles();
    InvertDisplay = false;

    // The last computed limits Svalue and Evalue stay as they were.
    Iinterval.Sfunc = BlankWithText(QStringLiteral("-1"));
    Iinterval.Efunc = BlankWithText(QStringLiteral("1"));
    Iinterval.SliceNo = 10;
    Iinterval.DFuncno = 1;
    Iinterval.SFuncno = 0;
    Iinterval.AreaQ = false;

    ProjectModified = false;

    // Every after-image table is filled with NoColor.
    AImgYfxColors.fill(NoColor);
    AImgPntColors.fill(NoColor);
    AImgCfnColors.fill(NoColor);
    AImgSegColors.fill(NoColor);
    AImgSegDColors.fill(NoColor);
    AImgSegLColors.fill(NoColor);
    AImgPntDColors.fill(NoColor);

    // Only the sizes are set here; the table keeps its old cells until the caller resizes it.
    RowNo = 200;
    ColumnNo = 10;
}

void ResetParameter(int i) {
    Tparam& p = Parameters[i];
    p.Delta = 0.1L;
    p.Dsum = true;
    p.variable = true;
    p.Defmode = false;
    p.Defprm = BlankFunction;
}

void ResetParameters() {
    // y is reset once, outside the loop, which covers indices 1..High only.
    Parameters[ParamY].value = 0;
    for (int i = 1; i <= Parameters.High(); ++i) {
        ResetParameter(i);
        // θ starts at 0 and every other parameter at 1.
        Parameters[i].value = i == ParamTheta ? 0 : 1;
    }
    CellColValue = EmptyValue(1);
    CellRowValue = EmptyValue(1);
}

void ClearAllObjects() {
    const TResetTexts& texts = ResetTexts();
    UserFunctions.fill(BlankFunction);
    for (int i = 1; i <= MaxPoints; ++i) {
        PntFunctions[i] = DefaultPoint;
        PntFunctions[i].Caption = texts.captions[i];
    }
    YfxFunctions.fill(DefaultEquation);
    CfnFunctions.fill(DefaultEquation);
    for (int i = 1; i <= YvalueFunctions.High(); ++i) {
        TTarvikfunction& f = YvalueFunctions[i];
        f.TextType = texts.values[i];
        // The compiled forms of the previous document's list would otherwise stay in effect.
        f.DispType.clear();
        f.ExecType.clear();
    }
}

void RebuildMemoText() {
    MemoLines.clear();
    for (int k = 0; k < MacroCommands.count(); ++k) {
        // Three subs give five entries: three source texts with an empty entry between each pair.
        if (k > 0) MemoLines.append(QString());
        MemoLines.append(MacroCommands.block[k]->TextType);
    }
    // Sticker slots run from 1; a count of 0 marks them all unused.
    for (int i = 1; i <= MemoStr.block.High(); ++i) {
        MemoStr.block[i].clear();
        MemoStr.memofunction[i].clear();
        MemoStr.table[i].clear();
        MemoStr.btable[i].clear();
        MemoStr.ReWriteon[i] = false;
    }
    MemoStr.count = 0;
}

void ClearMacroAndMemos() {
    RebuildMemoText();
    // MemoLines is cleared after the rebuild, so only the sticker clearing of RebuildMemoText
    // stays in effect.
    MemoLines.clear();
    MacroCommands.Init();
    SimpleMemoLines.clear();
}
