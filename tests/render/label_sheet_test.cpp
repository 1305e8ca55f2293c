// Draws a sheet of typical labels into label_sheet.png beside the test program, for a reader
// to look at.
#include "core/document_tables.h"
#include "render/label_line.h"
#include "tests/render/label_test_support.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using LabelSheet = LabelRenderTest;

// Twelve labels on a 720-pixel-wide sheet, one per 60-pixel row, covering styles, colours,
// fractions, formulas, vectors, symbol mode, value markers, non-Latin text and a comment.
TEST_F(LabelSheet, DrawsADozenLabels) {
    // a = -2.5 feeds the value and polynomial markers in the tenth label.
    Parameters[1].value = -2.5;
    const QString labels[] = {
        "Plain label: P(1, 2)",
        "<b>bold</b> <i>italic</i> <u>underlined</u> <b><i>both</i></b>",
        "<red>red</red> <blue>blue</blue> <green>green</green> <color=#D08000>orange</color>",
        "<L>large</L> base <S>small</S> x<SUB>1</SUB> x<SUP>2</SUP>+y<sup>n+1</sup>",
        "fraction ~f{1|2} and ~f{a+b|c-d} and <frac>x/2</frac>",
        "nested ~f{1|1+~f{1|1+~f{1|x}}} and ~f{{|x|}|~f{a/b}}",
        "formula {x^2+2x+1} and {Sqrt(x+1)/3}",
        "vector v{AB} + v{BC} = v{AC}, segment upper{PQ}",
        "Symbol: <symbol>abgdpq</symbol> = αβγδπθ",
        "a = !{a|3}, y=!{a}x^2, ?{(x+1)^2} !!{a*a|4}",
        "日本語のラベル：点P",
        "<normal>comment follows // not drawn",
    };
    constexpr int rowHeight = 60;
    TBitmap sheet;
    Prepare(sheet, 720, rowHeight * int(std::size(labels)) + 10);
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        int x = 10;
        // Row i's top is 10 + 60i; x moves past the drawn text, so x > 10 shows each label
        // produced an advance.
        DrawLabelLine(sheet.Canvas(), x, 10 + int(i) * rowHeight, -2, labels[i], false, clBlack,
                      true, false);
        EXPECT_GT(x, 10) << i;
    }
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("label_sheet.png"));
    // A failed write fails this test.
    ASSERT_TRUE(sheet.Image().save(path));
}

} // namespace
