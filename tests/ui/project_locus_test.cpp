// A curve read from a project whose parameter starts so high that a step of 1 no longer moves
// it: sampling ends at once with the start and the upper bound.
#include "core/document_tables.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/token_table.h"
#include "project_document.h"
#include "render/change_tracking.h"
#include "render/loci.h"

#include <gtest/gtest.h>

namespace {

// The text is kept on the function before compiling, so a failed compile reports which formula it
// was; ASSERT_TRUE here returns only from this helper, not from the test.
void Compile(TTarvikfunction& F, const char* text, int kind) {
    F.TextType = QString::fromUtf8(text);
    ASSERT_TRUE(CompileFormulaText(F, kind)) << text;
}

TEST(ProjectLocus, AHugeStartWithStepOneFinishesAtOnce) {
    ResetProjectDocument();
    TPointFunction& p = PntFunctions[1];
    p.kind = pkParametricCurve;
    p.visible = true;
    p.prmChar = QChar('t');
    p.prmD = 1;
    Compile(p.px, "t", 1);
    Compile(p.Py, "1", 1);
    SyncPointFunctionText(p, true);
    Compile(p.pV, p.pV.TextType.toUtf8().constData(), 1);
    Compile(p.prmLowStr, "10^30", KindExpression);
    // Near 10^30 adjacent doubles are 2^47, about 1.4e14, apart, so adding 1 leaves the value
    // unchanged, while adding 10^16 still yields a larger bound.
    Compile(p.PrmHighStr, "10^30+10^16", KindExpression);
    TstringData text;
    BuildProjectText(text);

    // Resetting before parsing means every value checked below comes from the saved text.
    ResetProjectDocument();
    ASSERT_TRUE(ParseProjectText(text));
    ASSERT_EQ(PntFunctions[1].kind, pkParametricCurve);
    ASSERT_EQ(PntFunctions[1].prmD, 1);
    ClearChangeFlags();
    // Only point 1's token is marked as changed before the loci are computed.
    MarkNamesChanged(std::u16string(1, PointTokenCodes[1]));
    getLocusValue(*MainScale, false, false);
    const Tlocus& L = MainScale->LocusValue[1];
    // Exactly two samples: the start and the upper bound.
    ASSERT_EQ(L.lastPointNo, 2);
    EXPECT_EQ(L.Pdata[1].Pvalue, MainScale->Pntvalue[1].prmLow.value);
    EXPECT_EQ(L.Pdata[2].Pvalue, MainScale->Pntvalue[1].prmHigh.value);
    EXPECT_GT(L.Pdata[2].Pvalue, L.Pdata[1].Pvalue);
    EXPECT_TRUE(L.Pdata[2].effective);

    // Flags, locus and document are cleared so later tests start from an empty state.
    ClearChangeFlags();
    MainScale->LocusValue[1] = Tlocus{};
    ResetProjectDocument();
}

} // namespace
