// The vertex letters of the figure dialog without its widgets: cleaning while typing, the type
// chosen from the number of letters, the vertex list with its faults, and the label templates.
#include "core/document_tables.h"
#include "core/point_records.h"
#include "dialogs/segment_letters.h"

#include <gtest/gtest.h>

namespace {

constexpr int V = 7, A = 8, B = 9, C = 10, D = 11, F = 13, H = 15;

class SegmentLetters : public ::testing::Test {
protected:
    void SetUp() override {
        saved = PntFunctions;
        for (int i = 1; i <= MaxPoints; ++i) PntFunctions[i].kind = pkEmpty;
        for (int i : {A, B, C, D, F}) PntFunctions[i].kind = pkPoint;
        PntFunctions[H].kind = pkHorizontalLines;
        PntFunctions[V].kind = pkVerticalLines;
    }
    void TearDown() override { PntFunctions = saved; }

    // Types the characters one at a time at the caret, as the vertex box does: the box's
    // change runs the rules once it holds two characters.
    static TSegLetters Type(const char* start, int caret, int type, const char* typed) {
        TSegLetters l;
        l.Text = QString::fromUtf8(start);
        l.Caret = caret < 0 ? static_cast<int>(l.Text.size()) : caret;
        l.SegType = type;
        for (const QChar c : QString::fromUtf8(typed)) {
            l.Text.insert(l.Caret, c);
            ++l.Caret;
            if (l.Text.size() >= 2) l.Typed();
        }
        return l;
    }

    decltype(PntFunctions) saved;
};

TEST_F(SegmentLetters, TypingCleansTheLettersAndChoosesTheType) {
    struct Case {
        const char* start;
        int caret; // -1: at the end
        int type;
        const char* typed;
        const char* text;
        int caretAfter;
        int typeAfter;
    };
    const Case cases[] = {
        {"", -1, 1, "ABCA", "ABC", 3, 7},   // a closed path becomes a polygon
        {"", -1, 1, "ABA", "AB", 2, 1},     // ... unless only two letters are left
        {"ABC", -1, 8, "D", "ABCD", 4, 6},  // a fourth letter into an angle: polyline
        {"AB", -1, 1, "E", "AB", 2, 1},     // E names no point
        {"AB", -1, 1, "1", "AB", 2, 1},     // nor does a digit
        {"", -1, 1, "AA", "A", 1, 1},       // a doubled last letter
        {"ABC", -1, 7, "x", "ABC", 3, 7},   // polygons take no axis
        {"ABC", -1, 7, "H", "ABC", 3, 7},   // ... and no line
        {"ACD", 1, 6, "B", "ABCD", 2, 6},   // typed inside: the caret stays after it
        {"ACD", 1, 6, "E", "ACD", 1, 6},    // dropped inside: the caret stays where it was
        {"ABCD", -1, 12, "F", "ABCDF", 5, 12}, // a Bézier curve keeps its type
        {"", -1, 1, "AB", "AB", 2, 1},
        {"", -1, 0, "AB", "AB", 2, 1},      // no figure yet: two letters make a segment
        {"", -1, 1, "ABC", "ABC", 3, 6},    // three letters of a segment: polyline
        {"", -1, 1, "xX", "xX", 2, 1},      // the faults of axes are for the confirmation
        {"", -1, 1, "Ax", "Ax", 2, 1},      // a segment may end on an axis
        {"", -1, 3, "AH", "AH", 2, 3},      // ... or on a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.typed + " type " + std::to_string(c.type));
        const TSegLetters l = Type(c.start, c.caret, c.type, c.typed);
        EXPECT_EQ(l.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(l.Caret, c.caretAfter);
        EXPECT_EQ(l.SegType, c.typeAfter);
    }
}

TEST_F(SegmentLetters, VertexCountsAndManyVertexTypes) {
    const int counts[14] = {0, 2, 2, 2, 2, 2, 5, 5, 3, 2, 3, 2, 4, 3};
    for (int t = 0; t <= 13; ++t) EXPECT_EQ(SegTypeVertexCount(t), counts[t]) << t;
    for (int t = 0; t <= 13; ++t)
        EXPECT_EQ(IsManyVertexType(t), t == 4 || t == 6 || t == 7 || t == 8 || t == 10 ||
                                           t == 12 || t == 13)
            << t;
}

TEST_F(SegmentLetters, VertexListAndItsFaults) {
    struct Case {
        const char* text;
        int type;
        QString message;
        std::vector<int> vertices;
    };
    const Case cases[] = {
        {"AB", 1, QString(), {A, B}},
        {"ab", 1, QString(), {A, B}},
        {"Ax", 1, QString(), {A, XAxisVertex}},
        {"yH", 2, QString(), {YAxisVertex, H}},
        {"ABCD", 7, QString(), {A, B, C, D}},
        {"xX", 1, BadVertexText, {XAxisVertex, XAxisVertex}},
        {"yY", 1, BadVertexText, {YAxisVertex, YAxisVertex}},
        {"AE", 1, BadVertexText, {A, 0}},
        {"ABx", 7, LineVertexText, {A, B, XAxisVertex}}, // a polygon from a file
        {"AHB", 6, LineVertexText, {A, H, B}},
        // The last fault found is the one shown.
        {"AxE", 6, BadVertexText, {A, XAxisVertex, 0}},
        {"AEx", 6, LineVertexText, {A, 0, XAxisVertex}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TSegLetters l;
        l.Text = QString::fromUtf8(c.text);
        l.SegType = c.type;
        Tvertex v;
        v.fill(77);
        EXPECT_EQ(l.FillVertices(v), c.message);
        for (std::size_t k = 0; k < c.vertices.size(); ++k)
            EXPECT_EQ(v[static_cast<int>(k) + 1], c.vertices[k]) << k;
        for (int k = static_cast<int>(c.vertices.size()) + 1; k <= 23; ++k) EXPECT_EQ(v[k], 0);
    }
}

TEST_F(SegmentLetters, LabelTemplates) {
    struct Case {
        const char* text;
        int type;
        char16_t sep;
        QStringList items;
    };
    const Case cases[] = {
        {"Ax", 1, u',', {QStringLiteral("!{len(A,(A.x,0))|3}//長さ")}},
        {"Ax", 1, u';', {QStringLiteral("!{len(A;(A.x;0))|3}//長さ")}},
        {"xA", 11, u',', {QStringLiteral("!{len((A.x,0),A)|3}//長さ")}},
        {"Ay", 1, u',', {QStringLiteral("!{len(A,(0,A.y))|3}//長さ")}},
        {"AV", 1, u',', {QStringLiteral("!{len(A,(V.x,A.y))|3}//長さ")}},
        {"ab", 1, u',', {QStringLiteral("!{len(A,B)|3}//長さ")}},
        {"AB", 3, u',', {QStringLiteral("!{len(A,B)|3}//長さ"), QStringLiteral("!{AB|3}//変位")}},
        {"AH", 3, u',',
         {QStringLiteral("!{len(A,(A.x,H.y))|3}//長さ"), QStringLiteral("!{(A.x,H.y)-A|3}//変位")}},
        {"ABC", 8, u',', {QStringLiteral("!{[arg(A,B,C)]|3}//角度")}},
        {"ABC", 8, u';', {QStringLiteral("!{[arg(A;B;C)]|3}//角度")}},
        {"ABCD", 7, u',', {QStringLiteral("!{areaS(A,B,C,D)|3}//符号付き面積")}},
        {"AB", 2, u',', {}},
        {"ABCD", 8, u',', {}},
        {"ABC", 6, u',', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
        TSegLetters l;
        l.Text = QString::fromUtf8(c.text);
        l.SegType = c.type;
        EXPECT_EQ(l.LabelTemplates(QChar(c.sep)), c.items);
    }
}

} // namespace
