// The vertex letters of a connected figure as the figure dialog's vertex box holds them: one
// character per vertex (a point letter, x or y for an axis). The rules that clean the typed
// text, choose the figure type from the number of letters, turn the letters into the vertex
// list with the dialog's three messages, and build the label templates. No widgets: the dialog
// copies its box into Text and Caret, runs a rule and shows the result.
#pragma once

#include "core/segment_records.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Vertices a figure type takes: 0 (no figure), 2, 3, 4, or 5 for "three or more".
int SegTypeVertexCount(int SegType);
// Types whose vertices must be points (no axis, no horizontal or vertical lines).
bool IsManyVertexType(int SegType);

// Messages of the confirmation.
inline const QString TooFewVerticesText = QStringLiteral("２つ以上の頂点を指定してください");
inline const QString BadVertexText = QStringLiteral("頂点の指定が不正です");
inline const QString LineVertexText =
    QStringLiteral("軸や直線を多角形の頂点に指定することはできません");

class TSegLetters {
public:
    QString Text;
    int Caret = 0;   // 0..Text.size()
    int SegType = 0; // the figure type the letters are read for

    // Cleans Text: a doubled last letter is dropped; characters that name no defined point or
    // axis are dropped; with DropLines, a many-vertex type drops axes and horizontal or
    // vertical lines; a closed path of three or more letters becomes a polygon without the
    // repeated letter. The caret keeps its place among the letters that stay.
    void checkLetters(bool DropLines);
    // The type for the number of letters: two letters make a segment, three or more a
    // polyline of a two-vertex type, four or more a polyline of a three- or four-vertex type
    // (polygons and Bézier curves keep theirs), none no figure.
    void LayoutSegmentType();
    // What a change of the vertex box does to its letters (the dialog runs it when the box
    // holds at least two characters): cut to 22 characters, clean with lines dropped, choose
    // the type, clean again for that type and cut to the type's count.
    void Typed();
    // Cuts the letters to the first two for a type of at most two vertices.
    void CutToTypeCount();

    // The vertex list of the letters, 0-terminated; the message of the last fault found, or an
    // empty text. A type of at most two vertices takes the first two letters only when
    // CutToTypeCount ran.
    QString FillVertices(Tvertex& Vertex) const;

    // The label box's items for the letters and the type, with Sep between arguments.
    QStringList LabelTemplates(QChar Sep) const;
};

// A vertex letter as a point expression seen from the other vertex: an axis or a horizontal or
// vertical line becomes its foot from Other; a point stays its letter.
QString VertexToPointExpr(QChar Vertex, const QString& Other, QChar Sep);
