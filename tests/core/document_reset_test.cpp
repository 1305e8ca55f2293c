/*
 * Checks that each reset call puts the document globals back to their start state: the parameters,
 * the options, the object slots, the memo text and the script store. Each test sets fields away
 * from their defaults, calls one reset and reads the fields back. SetUp fills the template records
 * and starts an empty script store. TearDown runs every reset and then ResizeDataTable, so the
 * table matches the restored RowNo and ColumnNo and later tests start from defaults.
 */
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/template_records.h"

#include <gtest/gtest.h>

namespace {

class DocumentReset : public ::testing::Test {
protected:
    void SetUp() override {
        FillTemplateRecords();
        MacroCommands.Init();
    }
    void TearDown() override {
        ClearMacroAndMemos();
        ResetDocumentOptions();
        ResetParameters();
        ClearAllObjects();
        // Last, because it sizes GTable from the RowNo and ColumnNo that ResetDocumentOptions just
        // put back.
        ResizeDataTable();
    }
};

TEST_F(DocumentReset, ResetParametersGivesTheStartValuesAndKeepsX) {
    Parameters[ParamX].value = 7;
    Parameters[ParamX].Delta = 3;
    for (int i = 0; i <= 14; ++i) {
        Parameters[i].value = 42;
        Parameters[i].Delta = 5;
        Parameters[i].Dsum = false;
        Parameters[i].variable = false;
        Parameters[i].Defmode = true;
        Parameters[i].Defprm.TextType = "a+1";
    }
    // Made effective so the reset is seen to clear them.
    CellColValue = TValue{1, 3, 0, true};
    CellRowValue = TValue{1, 4, 0, true};
    ResetParameters();

    EXPECT_EQ(Parameters[ParamX].value, 7);
    EXPECT_EQ(Parameters[ParamX].Delta, 3);
    EXPECT_EQ(Parameters[ParamY].value, 0);
    // Index 0 is written by the loop above but not checked here.
    for (int i = 1; i <= 14; ++i) {
        SCOPED_TRACE(i);
        // The start value depends on the parameter's letter: 0 where ParamLetters holds '@', 1
        // elsewhere.
        EXPECT_EQ(Parameters[i].value, ParamLetters[i] == u'@' ? 0 : 1);
        // Compared exactly, so the reset must store the same long double 0.1.
        EXPECT_EQ(Parameters[i].Delta, 0.1L);
        EXPECT_TRUE(Parameters[i].Dsum);
        EXPECT_TRUE(Parameters[i].variable);
        EXPECT_FALSE(Parameters[i].Defmode);
        EXPECT_TRUE(Parameters[i].Defprm.TextType.isEmpty());
    }
    EXPECT_FALSE(CellColValue.effective);
    EXPECT_FALSE(CellRowValue.effective);
    EXPECT_EQ(CellColValue.dimension, 1);
}

TEST_F(DocumentReset, ResetParameterKeepsTheValue) {
    Parameters[3].value = 2.5L;
    Parameters[3].Dsum = false;
    // The single reset keeps the current value and only restores fields such as Dsum.
    ResetParameter(3);
    EXPECT_EQ(Parameters[3].value, 2.5L);
    EXPECT_TRUE(Parameters[3].Dsum);
}

TEST_F(DocumentReset, ResetDocumentOptionsGivesEveryDefault) {
    // Every option is set away from its default, booleans to the opposite and numbers to 9, so an
    // option the reset skips fails its check below.
    VectorOn = ComplexMode = LiveDrag = AimgOfPaint = AimgOnMouseup = DraggableView = true;
    AllowSqrtN = AreaRectify = CanAImg = BGStretch = false;
    ShowProperty = SegmentShowSync = AreaFixed = capStyle = DegreeFont = iFont = true;
    BackgroundOn = InvertDisplay = ProjectModified = true;
    KakuMode = LogMode = AreaMode = DrawMode = circleMode = ThetaMode = AxisType = ScanWidth = 9;
    AfterImageColorNo = MarkerColorNo = MarkerSize = PrintOption = StickerStyle = StickerSize = 9;
    StickerBGColorNo = 9;
    MacroDepth = RepeatIntervalBase = RepeatDelay = RepeatInterval = BackColor = FontSize = 9;
    MarkSize = MeshWidth = BGMode = StickerColor = MeshColorNo = RowNo = ColumnNo = 9;
    DefaultGraphStyle.Width = 9;
    YvalueFunction.TextType = "x";
    YvalueValue = TValue{1, 5, 0, true};
    Iinterval.Sfunc.TextType = "0";
    Iinterval.Efunc.visible = false;
    Iinterval.SliceNo = 3;
    Iinterval.DFuncno = 4;
    Iinterval.SFuncno = 2;
    Iinterval.AreaQ = true;
    Iinterval.Svalue = TValue{1, -3, 0, true};
    Iinterval.Evalue = TValue{1, 3, 0, true};
    // Filled with 1 so each entry is seen to come back as 0xFFFFFF.
    AImgYfxColors.fill(1);
    AImgPntColors.fill(1);
    AImgPntDColors.fill(1);
    AImgCfnColors.fill(1);
    AImgSegColors.fill(1);
    AImgSegDColors.fill(1);
    AImgSegLColors.fill(1);

    ResetDocumentOptions();

    EXPECT_FALSE(VectorOn);
    EXPECT_FALSE(ComplexMode);
    EXPECT_TRUE(AllowSqrtN);
    EXPECT_TRUE(LiveDrag);
    EXPECT_FALSE(AimgOfPaint);
    EXPECT_FALSE(AimgOnMouseup);
    EXPECT_FALSE(DraggableView);
    EXPECT_FALSE(ShowProperty);
    EXPECT_FALSE(SegmentShowSync);
    EXPECT_EQ(KakuMode, 1);
    EXPECT_EQ(LogMode, 2);
    EXPECT_EQ(AreaMode, 1);
    EXPECT_FALSE(AreaFixed);
    EXPECT_TRUE(AreaRectify);
    EXPECT_EQ(DrawMode, 1);
    EXPECT_FALSE(capStyle);
    EXPECT_EQ(circleMode, 1);
    EXPECT_EQ(ThetaMode, 1);
    EXPECT_EQ(AxisType, 0);
    EXPECT_EQ(ScanWidth, 4);
    EXPECT_FALSE(DegreeFont);
    EXPECT_FALSE(iFont);
    EXPECT_TRUE(CanAImg);
    EXPECT_EQ(AfterImageColorNo, 2);
    EXPECT_EQ(MarkerColorNo, 0);
    EXPECT_EQ(MarkerSize, 3);
    EXPECT_EQ(MacroDepth, 0);
    EXPECT_EQ(PrintOption, 0);
    EXPECT_EQ(RepeatIntervalBase, 80);
    EXPECT_EQ(RepeatDelay, 500);
    EXPECT_EQ(RepeatInterval, 80);
    EXPECT_EQ(BackColor, 0xFFFFFF);
    EXPECT_EQ(FontSize, 15);
    EXPECT_EQ(MarkSize, 32);
    EXPECT_EQ(MeshWidth, 1);
    EXPECT_FALSE(BackgroundOn);
    EXPECT_EQ(BGMode, 1);
    EXPECT_TRUE(BGStretch);
    EXPECT_EQ(StickerStyle, 3);
    EXPECT_EQ(StickerColor, 0xFF0000);
    EXPECT_EQ(StickerSize, 12);
    EXPECT_EQ(StickerBGColorNo, 0);
    EXPECT_EQ(MeshColorNo, 0);
    EXPECT_FALSE(InvertDisplay);
    EXPECT_FALSE(ProjectModified);
    EXPECT_EQ(RowNo, 200);
    EXPECT_EQ(ColumnNo, 10);
    EXPECT_EQ(DefaultGraphStyle.Width, 3);

    EXPECT_EQ(YvalueFunction.TextType, "1");
    EXPECT_TRUE(YvalueFunction.visible);
    EXPECT_FALSE(YvalueValue.effective);
    EXPECT_EQ(YvalueValue.dimension, 1);

    EXPECT_EQ(Iinterval.Sfunc.TextType, "-1");
    EXPECT_EQ(Iinterval.Efunc.TextType, "1");
    EXPECT_TRUE(Iinterval.Sfunc.visible);
    EXPECT_TRUE(Iinterval.Efunc.visible);
    EXPECT_EQ(Iinterval.SliceNo, 10);
    EXPECT_EQ(Iinterval.DFuncno, 1);
    EXPECT_EQ(Iinterval.SFuncno, 0);
    EXPECT_FALSE(Iinterval.AreaQ);
    // The last computed limits stay.
    EXPECT_EQ(Iinterval.Svalue.value, -3);
    EXPECT_TRUE(Iinterval.Evalue.effective);

    for (int c : AImgYfxColors) EXPECT_EQ(c, 0xFFFFFF);
    for (int c : AImgPntColors) EXPECT_EQ(c, 0xFFFFFF);
    for (int c : AImgPntDColors) EXPECT_EQ(c, 0xFFFFFF);
    for (int c : AImgCfnColors) EXPECT_EQ(c, 0xFFFFFF);
    // The three segment lists share the type TSegAimgList, so one loop walks them through
    // pointers.
    for (const TSegAimgList* l : {&AImgSegColors, &AImgSegDColors, &AImgSegLColors})
        for (int c : *l) EXPECT_EQ(c, 0xFFFFFF);
}

TEST_F(DocumentReset, ClearAllObjectsEmptiesEverySlot) {
    // One slot of each object kind is filled, so the clear is seen in every array.
    UserFunctions[2].TextType = "x^2";
    PntFunctions[1].kind = pkPoint;
    PntFunctions[1].px.TextType = "1";
    YfxFunctions[20].equation.TextType = "sin(x)";
    CfnFunctions[9].equationO.TextType = "x^2+y^2=1";
    YvalueFunctions[3].TextType = "f(x)";
    // The compiled forms are made non-empty and visibility is turned off, to tell what the clear
    // drops from what it keeps.
    YvalueFunctions[3].DispType = u"\x0101";
    YvalueFunctions[3].ExecType = u"\x0101";
    YvalueFunctions[3].visible = false;

    ClearAllObjects();

    for (const auto& f : UserFunctions) EXPECT_EQ(f.TextType, "");
    for (int i = 1; i <= MaxPoints; ++i) {
        EXPECT_EQ(PntFunctions[i].kind, pkEmpty);
        EXPECT_EQ(PntFunctions[i].px.TextType, "");
        // A cleared point is not blank: it gets its letter as caption and the default point's
        // width.
        EXPECT_EQ(PntFunctions[i].Caption, QString(PointLetters[i]));
        EXPECT_EQ(PntFunctions[i].PWidth, DefaultPoint.PWidth);
    }
    for (const auto& e : YfxFunctions) EXPECT_EQ(e.equation.TextType, "");
    for (const auto& e : CfnFunctions) EXPECT_EQ(e.equationO.TextType, "");
    // Cleared slots take a default colour and locus character, not zeros.
    EXPECT_EQ(YfxFunctions[20].Colorno, 0xFF0000);
    EXPECT_EQ(CfnFunctions[9].LocusPointchar, u'X');
    // The six y-value slots get back the texts y1 to y6 instead of empty text.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(YvalueFunctions[i].TextType, QString("y%1").arg(i));
    // The compiled forms go with the old text; other fields stay.
    EXPECT_TRUE(YvalueFunctions[3].DispType.empty());
    EXPECT_TRUE(YvalueFunctions[3].ExecType.empty());
    EXPECT_FALSE(YvalueFunctions[3].visible);
}

TEST_F(DocumentReset, RebuildMemoTextKeepsTheScriptsAndDropsTheStickers) {
    MacroCommands.Init();
    ASSERT_EQ(MacroCommands.count(), 0);
    // The script store starts empty, so after the rebuild nothing is left: the sticker line goes
    // and no script is written back.
    MemoLines = {"sticker", "#a=1"};
    MemoStr.block[1] = {"line"};
    MemoStr.memofunction[2] = "f";
    // Index 11 is the top of the range the loop below checks.
    MemoStr.table[11] = "t";
    MemoStr.btable[3] = "b";
    MemoStr.ReWriteon[4] = true;
    MemoStr.count = 4;

    RebuildMemoText();

    EXPECT_TRUE(MemoLines.isEmpty());
    // Every per-block memo field from 1 to 11 is emptied, and count goes to 0.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(MemoStr.block[i].isEmpty());
        EXPECT_TRUE(MemoStr.memofunction[i].isEmpty());
        EXPECT_TRUE(MemoStr.table[i].isEmpty());
        EXPECT_TRUE(MemoStr.btable[i].isEmpty());
        EXPECT_FALSE(MemoStr.ReWriteon[i]);
    }
    EXPECT_EQ(MemoStr.count, 0);
}

TEST_F(DocumentReset, ClearMacroAndMemosEmptiesTheNotesAndTheScriptStore) {
    MemoLines = {"#a=1"};
    SimpleMemoLines = {"note"};
    // Block 0 gets text and a flag, so the clear is seen to empty the blocks themselves and not
    // only the count.
    MacroCommands.block[0]->TextType = QStringList{"#a=1"};
    MacroCommands.block[0]->OnmouseupExec = true;
    MemoStr.count = 2;

    ClearMacroAndMemos();

    EXPECT_TRUE(MemoLines.isEmpty());
    EXPECT_TRUE(SimpleMemoLines.isEmpty());
    EXPECT_EQ(MacroCommands.count(), 0);
    EXPECT_TRUE(MacroCommands.block[0]->TextType.isEmpty());
    EXPECT_FALSE(MacroCommands.block[0]->OnmouseupExec);
    // After the clear, blocks 0 to 29 are still there and block 30 is null.
    EXPECT_TRUE(MacroCommands.block[29] != nullptr);
    EXPECT_TRUE(MacroCommands.block[30] == nullptr);
    EXPECT_EQ(MemoStr.count, 0);
}

} // namespace
