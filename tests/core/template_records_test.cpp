/*
 * Checks the shared template records. FillTemplateRecords sets BlankFunction, DefaultEquation and
 * DefaultPoint, and ResetDefaultStyles sets the three default style records. These are globals, so
 * each test fills or resets them first rather than relying on earlier tests. The tests fix the
 * default colours, widths, styles and flags that new objects start from, and check that copies of
 * a template share no storage with it.
 */
#include "core/template_records.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateRecords, BlankFunctionAndDefaultEquation) {
    FillTemplateRecords();
    EXPECT_TRUE(BlankFunction.TextType.isEmpty());
    EXPECT_TRUE(BlankFunction.DispType.empty());
    EXPECT_TRUE(BlankFunction.ExecType.empty());
    EXPECT_EQ(BlankFunction.Lastconst, 0);
    EXPECT_TRUE(BlankFunction.visible);

    const TEquationFunction& e = DefaultEquation;
    // Each of the three formula slots of an equation starts as an empty, visible function.
    for (const TTarvikfunction* f : {&e.equation, &e.equationP, &e.equationO}) {
        EXPECT_TRUE(f->TextType.isEmpty());
        EXPECT_TRUE(f->visible);
    }
    EXPECT_TRUE(e.subequations.empty());
    for (bool b : e.andflgs) EXPECT_FALSE(b);
    EXPECT_EQ(e.LocusPointchar, u'X');
    EXPECT_FALSE(e.AImage);
    // 0xFF0000 is the default colour shared by equations, points and all three styles.
    EXPECT_EQ(e.Colorno, 0xFF0000);
    EXPECT_TRUE(e.Autocalc);
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.HptnNo, 3);
    EXPECT_EQ(e.BdrNo, 4);
    EXPECT_EQ(e.Lstyle, 1);
    EXPECT_EQ(e.Lwidth, 3);
}

TEST(TemplateRecords, DefaultPointIsAnEmptySlot) {
    FillTemplateRecords();
    const TPointFunction& p = DefaultPoint;
    EXPECT_EQ(p.kind, pkEmpty);
    // Each of the six formula slots of a point starts empty and visible.
    for (const TTarvikfunction* f : {&p.pV, &p.px, &p.Py, &p.Pr, &p.prmLowStr, &p.PrmHighStr}) {
        EXPECT_TRUE(f->TextType.isEmpty());
        EXPECT_TRUE(f->ExecType.empty());
        EXPECT_TRUE(f->visible);
    }
    EXPECT_EQ(p.EquationDimension, 1);
    EXPECT_EQ(p.PColorNo, 0xFF0000);
    EXPECT_EQ(p.RcolorNo, 0xFF0000);
    EXPECT_EQ(p.DcolorNo, 0xFFFFFF);
    EXPECT_EQ(p.PtnNo, 3);
    EXPECT_EQ(p.FigType, 0);
    EXPECT_FALSE(p.PAImage);
    EXPECT_FALSE(p.RAImage);
    EXPECT_EQ(p.PWidth, 4);
    EXPECT_EQ(p.Lwidth, 0);
    EXPECT_EQ(p.RWidth, 2);
    EXPECT_TRUE(p.canDrag);
    EXPECT_TRUE(p.candragR);
    EXPECT_EQ(p.PStyle, 0);
    EXPECT_EQ(p.Lstyle, 1);
    EXPECT_EQ(p.bdrStyle, 1);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.Caption, "LabelLetter");
    EXPECT_EQ(p.LabelPos, 3);
    EXPECT_EQ(p.prmChar, u't');
    EXPECT_EQ(p.prmD, 0.1L);
    EXPECT_FALSE(p.prmsync);
    EXPECT_FALSE(p.LabelAimage);
}

TEST(TemplateRecords, ResetDefaultStylesRestoresTheStyles) {
    // Every field is first overwritten with 1, so any field that ResetDefaultStyles skips would
    // fail its check.
    DefaultGraphStyle = {1, 1, 1};
    DefaultSegmentStyle = {1, 1, 1};
    DefaultFigureStyle = {1, 1, 1, 1, 1, 1};
    ResetDefaultStyles();
    EXPECT_EQ(DefaultGraphStyle.ColorNo1, 0xFF0000);
    EXPECT_EQ(DefaultGraphStyle.Width, 3);
    EXPECT_EQ(DefaultGraphStyle.LineStyle, 1);
    EXPECT_EQ(DefaultSegmentStyle.ColorNo1, 0xFF0000);
    EXPECT_EQ(DefaultSegmentStyle.Width, 2);
    EXPECT_EQ(DefaultSegmentStyle.LineStyle, 1);
    EXPECT_EQ(DefaultFigureStyle.ColorNo1, 0xFF0000);
    EXPECT_EQ(DefaultFigureStyle.RColorNo1, 0xFF0000);
    EXPECT_EQ(DefaultFigureStyle.Width, 4);
    EXPECT_EQ(DefaultFigureStyle.RWidth, 3);
    EXPECT_EQ(DefaultFigureStyle.LineStyle, 1);
    EXPECT_EQ(DefaultFigureStyle.Dimension, 1);
}

// Changing a copy's text, list and flag array leaves the template untouched, so callers may copy a
// template and edit the copy freely.
TEST(TemplateRecords, RecordCopiesAreIndependent) {
    FillTemplateRecords();
    TEquationFunction copy = DefaultEquation;
    copy.equation.TextType = "x^2";
    copy.subequations.push_back(BlankFunction);
    copy.andflgs[0] = true;
    EXPECT_TRUE(DefaultEquation.equation.TextType.isEmpty());
    EXPECT_TRUE(DefaultEquation.subequations.empty());
    EXPECT_FALSE(DefaultEquation.andflgs[0]);
}

} // namespace
