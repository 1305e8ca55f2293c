// The definition texts of a point slot for every kind: the token string typeset in its row and
// the plain text the sticker menu inserts.
#include "document/point_text.h"
#include "engine/token_codes.h"

#include <gtest/gtest.h>

namespace {

TPointFunction Record(std::uint8_t kind, const QString& radius, std::uint8_t dimension = 0) {
    TPointFunction p;
    p.kind = kind;
    p.EquationDimension = dimension;
    p.pV = {QStringLiteral("(1,2)"), u"P", {}, {}, {}, 0, false};
    p.px = {QStringLiteral("t"), u"X", {}, {}, {}, 0, false};
    p.Py = {QStringLiteral("t^2"), u"Y", {}, {}, {}, 0, false};
    p.Pr = {radius, u"R", {}, {}, {}, 0, false};
    return p;
}

TEST(PointText, EveryKind) {
    const std::u16string comma{tk::Comma}, eq{tk::Eq};
    // Each expected definition joins a letter token, the equals token and that field's token
    // string; r here is tk::r, tk::Eq, then "R".
    const std::u16string r = std::u16string{tk::r} + eq + u"R";
    const std::u16string x = std::u16string{tk::x} + eq + u"X";
    const std::u16string y = std::u16string{tk::y} + eq + u"Y";
    // One row of the table: a label, the record to format, the typeset token string FormatPntDef
    // must give, and the plain text PntDescription must give.
    struct Case {
        const char* what;
        TPointFunction rec;
        std::u16string def;
        QString description;
    };
    // A line radius of "0", even with blanks around it, means one line with no r part, while "2"
    // or "0.5" adds ", r=". The parametric curve with dimension 1 and the point sequence with
    // dimension 1 give x and y; dimensions 2 and 0 there give the point form instead.
    const Case cases[] = {
        {"empty", Record(pkEmpty, "1"), u"", ""},
        {"point", Record(pkPoint, "1"), u"P", "(1,2)"},
        {"circle", Record(pkCircle, "3"), u"P" + comma + r, "(1,2), r=3"},
        {"horizontal line", Record(pkHorizontalLines, "0"), y, "y =t^2"},
        {"horizontal line, zero with blanks", Record(pkHorizontalLines, " 0 "), y, "y =t^2"},
        {"horizontal line pair", Record(pkHorizontalLines, "2"), y + comma + r, "y =t^2, r= 2"},
        {"vertical line", Record(pkVerticalLines, "0"), x, "x= t"},
        {"vertical line pair", Record(pkVerticalLines, "0.5"), x + comma + r, "x= t, r= 0.5"},
        {"polar curve", Record(pkPolarCurve, "2cos(t)"), r, "r= 2cos(t)"},
        {"parametric curve in x and y", Record(pkParametricCurve, "1", 1), x + comma + y,
         "x= t, y= t^2"},
        {"parametric curve as a point", Record(pkParametricCurve, "1", 2), eq + u"P", "(1,2)"},
        {"point sequence in x and y", Record(pkPointSequence, "1", 1), x + comma + y,
         "x= t, y= t^2"},
        {"point sequence as a point", Record(pkPointSequence, "1", 0), eq + u"P", "(1,2)"},
        {"equation", Record(pkEquation, "x^2+y^2=1"), u"R", ""},
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the label names the failing case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FormatPntDef(c.rec), c.def);
        EXPECT_EQ(PntDescription(c.rec), c.description);
    }
}

} // namespace
