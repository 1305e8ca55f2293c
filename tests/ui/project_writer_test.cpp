#include "datapanel/panel_state.h"
#include "datapanel/project_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectWriter, FormulaSectionsWriteUpToTheHighestSlotInUse) {
    const auto savedUser = UserFunctions;
    const auto savedYfx = YfxFunctions;
    const auto savedCfn = CfnFunctions;
    const auto savedRows = PanelState.CfnRows;
    for (int i = 1; i <= MaxUserFunctions; ++i) UserFunctions[i] = TTarvikfunction{};
    for (int i = 1; i <= MaxYfx; ++i) YfxFunctions[i] = TEquationFunction{};
    for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i] = TEquationFunction{};
    TEquationFunction& r = CfnFunctions[3];
    r.equationO.TextType = QStringLiteral("x·y×2 = 30°");
    r.AImage = true;
    r.Colorno = 255;
    r.Lwidth = 2;
    r.HptnNo = 4;
    r.visible = true;
    r.Lstyle = 1;
    r.LocusPointchar = u'X';
    PanelState.CfnRows.order[2] = 5;
    PanelState.CfnRows.DataVisible[3] = true;

    TstringData t;
    WriteFormulaSections(t);
    EXPECT_FALSE(NeedsNewestTag());
    const QStringList lines = t;
    const qsizetype at = lines.indexOf(QStringLiteral("0 = f(x,y)"));
    ASSERT_GE(at, 0);
    // Slots 1 and 2 are empty but below the highest slot in use: an empty formula line and
    // their attributes each.
    EXPECT_EQ(lines.mid(at + 1),
              (QStringList{"3 0 5 0 0 0 1", "", "0 0 0 0 0 0 0 0 X", "", "0 0 0 0 0 0 0 0 X",
                           "x*y&2 = 30degree", "1 255 2 0 4 1 0 1 X"}));
    // The other sections of an empty document hold N = 0 only.
    EXPECT_EQ(lines.mid(0, at), (QStringList{"----------", "UserFunction", "0", "----------",
                                             "y = f(x)", "0", "----------"}));

    r.LocusPointchar = u'A';
    EXPECT_TRUE(NeedsNewestTag());
    r.LocusPointchar = u'W';
    EXPECT_FALSE(NeedsNewestTag());

    UserFunctions = savedUser;
    YfxFunctions = savedYfx;
    CfnFunctions = savedCfn;
    PanelState.CfnRows = savedRows;
}

} // namespace
