/*
 * The figure dialog's vertex-box rules, kept free of widgets: each typed character is classified
 * by what it names (a point's kind, an axis, or nothing), checkLetters and LayoutSegmentType clean
 * the letters and pick a figure type, FillVertices turns them into a vertex list plus a message,
 * and LabelTemplates builds label items from point expressions. Text, Caret and SegType are the
 * state every rule reads and rewrites. Typed cleans twice around the type choice, because the
 * chosen type decides whether axes and lines may stay.
 */
#include "dialogs/segment_letters.h"

#include "core/document_tables.h"
#include "core/object_lookup.h"
#include "core/point_records.h"

#include <algorithm>

namespace {

constexpr int MaxVertexLetters = 22;

// The kind a letter stands for: the point's kind, 3 for the x axis, 4 for the y axis, 0 for a
// character that names nothing defined.
int VertexKind(QChar c) {
    const int v = DefinedPointIndex(QString(c));
    if (v == XAxisVertex) return pkHorizontalLines;
    if (v == YAxisVertex) return pkVerticalLines;
    // An index of 0 or past MaxPoints names nothing.
    if (v < 1 || v > MaxPoints) return pkEmpty;
    return PntFunctions[v].kind;
}

bool IsLineKind(int kind) {
    return kind == pkHorizontalLines || kind == pkVerticalLines;
}

// The letter the figure names a vertex by: upper case for points, x and y for the axes.
QString CanonicalLetter(QChar c) {
    return QString(PointLetter(DefinedPointIndex(QString(c))));
}

} // namespace

// Types 6 and 7 report 5, meaning "three or more"; every unlisted type, such as 1, 3 or 11, takes
// two.
int SegTypeVertexCount(int SegType) {
    switch (SegType) {
    case 0: return 0;
    case 6:
    case 7: return 5;
    case 8:
    case 10:
    case 13: return 3;
    case 12: return 4;
    default: return 2;
    }
}

bool IsManyVertexType(int SegType) {
    return SegType >= 4 && SegType != 5 && SegType != 9 && SegType != 11;
}

void TSegLetters::checkLetters(bool DropLines) {
    Caret = std::clamp(Caret, 0, static_cast<int>(Text.size()));
    QString kept;
    int caret = Caret;
    const bool many = IsManyVertexType(SegType);
    const int n = static_cast<int>(Text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        // Compares against the raw text, so "ABB" loses its last B.
        const bool doubledLast = i == n - 1 && n >= 2 && Text.at(n - 2) == c;
        const int kind = VertexKind(c);
        const bool keep = !doubledLast && kind != pkEmpty && !(DropLines && many && IsLineKind(kind));
        if (keep)
            kept += c;
        else if (i < Caret)
            --caret;
    }
    // Example: "ABCA" with the caret at 4 keeps all four letters, becomes type 7, the caret drops
    // to 3 and the text becomes "ABC".
    if (kept.size() >= 3 && kept.front() == kept.back()) {
        SegType = 7;
        if (caret >= kept.size()) --caret;
        kept.chop(1);
    }
    Text = kept;
    Caret = std::clamp(caret, 0, static_cast<int>(Text.size()));
}

void TSegLetters::LayoutSegmentType() {
    const int L = static_cast<int>(Text.size());
    const int n = SegTypeVertexCount(SegType);
    // Example: type 8 (three vertices) with "ABCD" becomes 6. A one-letter text keeps its type.
    if (L == 2 && n != 2)
        SegType = 1;
    else if (L >= 3 && n < 3)
        SegType = 6;
    else if (L >= 4 && (n == 3 || n == 4) && SegType != 6 && SegType != 7 && SegType != 12)
        SegType = 6;
    else if (L == 0)
        SegType = 0;
}

void TSegLetters::Typed() {
    if (Text.size() > MaxVertexLetters) Text.truncate(MaxVertexLetters);
    checkLetters(true);
    LayoutSegmentType();
    // Cleaned again because the new type may be many-vertex: type 1 with "ABx" keeps x in the
    // first pass, becomes type 6, and this pass drops x.
    checkLetters(true);
    CutToTypeCount();
}

void TSegLetters::CutToTypeCount() {
    if (SegTypeVertexCount(SegType) < 3 && Text.size() > 2) {
        Text.truncate(2);
        Caret = std::min(Caret, 2);
    }
}

QString TSegLetters::FillVertices(Tvertex& Vertex) const {
    // Each letter fills the next slot from 1. An unknown letter writes 0 into its slot and sets
    // BadVertexText.
    Vertex.fill(0);
    QString message;
    const bool many = IsManyVertexType(SegType);
    const int n = std::min(static_cast<int>(Text.size()), MaxVertexLetters);
    for (int i = 0; i < n; ++i) {
        const int v = DefinedPointIndex(QString(Text.at(i)));
        Vertex[i + 1] = static_cast<std::uint8_t>(v);
        if (v == 0)
            message = BadVertexText;
        else if (many && IsLineKind(VertexKind(Text.at(i))))
            message = LineVertexText;
    }
    // An axis used twice is rejected only when no letter has already failed.
    if (message.isEmpty() && (CountVertexOf(XAxisVertex, Vertex) > 1 ||
                              CountVertexOf(YAxisVertex, Vertex) > 1))
        message = BadVertexText;
    return message;
}

QString VertexToPointExpr(QChar Vertex, const QString& Other, QChar Sep) {
    const int v = DefinedPointIndex(QString(Vertex));
    const int kind = VertexKind(Vertex);
    const QString letter = QString(PointLetter(v));
    // Example with Other "A" and Sep ',': the x axis gives "(A.x,0)", and a horizontal line L
    // gives "(A.x,L.y)".
    if (v == XAxisVertex) return u'(' + Other + QStringLiteral(".x") + Sep + QStringLiteral("0)");
    if (v == YAxisVertex) return QStringLiteral("(0") + Sep + Other + QStringLiteral(".y)");
    if (kind == pkHorizontalLines)
        return u'(' + Other + QStringLiteral(".x") + Sep + letter + QStringLiteral(".y)");
    if (kind == pkVerticalLines)
        return u'(' + letter + QStringLiteral(".x") + Sep + Other + QStringLiteral(".y)");
    return letter;
}

QStringList TSegLetters::LabelTemplates(QChar Sep) const {
    QStringList items;
    const int L = static_cast<int>(Text.size());
    QStringList letters;
    for (const QChar c : Text) letters << CanonicalLetter(c);
    if (L == 2) {
        // The first vertex is seen from the second's letter, and the second from the first's
        // expression. For "Ax" with ',', a is "A" and b is "(A.x,0)".
        const QString a = VertexToPointExpr(Text.at(0), letters[1], Sep);
        const QString b = VertexToPointExpr(Text.at(1), a, Sep);
        if (SegType == 1 || SegType == 3 || SegType == 11)
            items << QStringLiteral("!{len(") + a + Sep + b + QStringLiteral(")|3}//長さ");
        if (SegType == 3) {
            // With an axis or line at either end, the displacement is b minus a; otherwise it is
            // the two letters side by side.
            const bool foot = IsLineKind(VertexKind(Text.at(0))) || IsLineKind(VertexKind(Text.at(1)));
            items << (foot ? QStringLiteral("!{") + b + u'-' + a + QStringLiteral("|3}//変位")
                           : QStringLiteral("!{") + letters[0] + letters[1] +
                                 QStringLiteral("|3}//変位"));
        }
    }
    if (L == 3 && SegType == 8)
        items << QStringLiteral("!{[arg(") + letters.join(Sep) + QStringLiteral(")]|3}//角度");
    if (L >= 3 && SegType == 7)
        items << QStringLiteral("!{areaS(") + letters.join(Sep) + QStringLiteral(")|3}//符号付き面積");
    return items;
}
