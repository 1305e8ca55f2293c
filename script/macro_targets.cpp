/*
 * Maps the texts of assignment targets and figure names in a script to numeric codes.
 * MacroTargetCode first rewrites shorthand, turning Ax into A.x and the pseudo-point parts
 * X.x..Y.y into the variables x..w. It then splits off a part that follows the dot after any index
 * and picks a code. Indexed forms compile their inner texts through CompileIndexes into index1 and
 * index2. A capital letter becomes a point code through PointIndexOfLetter, and anything else goes
 * to MacroVarIndex. ParseObjectName and RowKindOf serve figure lists instead.
 */
#include "script/macro_targets.h"

#include "core/document_tables.h"
#include "core/object_lookup.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "script/macro_text.h"

namespace {

// The position of the "." that names a part (.x, .y, .r): after the closing parenthesis of an
// indexed name such as P(k).x, so that a decimal point inside the index is not taken for it.
qsizetype PartDot(const QString& t) {
    // For P(1.5).x the last ")" is at 5, so the search starts there and finds the dot at 6, not
    // the one at 3.
    const qsizetype close = t.lastIndexOf(u')');
    // With no ")" the search starts at 0, so A.x finds its dot at 1.
    return t.indexOf(u'.', close < 0 ? 0 : close);
}

// Row and column, or point number and part, from the text inside "Name(...)".
void CompileIndexes(const QString& inner, const QString& secondDefault, TTarvikfunction& index1,
                    TTarvikfunction& index2, QString& err) {
    QString first, second;
    // With no separator the whole text is the first index and the second is the given default.
    if (!SplitAtListSep(inner, first, second)) second = secondDefault;
    CompileMacroFormula(first, index1, err);
    // Both compile into the same err, which keeps only the first message.
    CompileMacroFormula(second, index2, err);
}

} // namespace

int MacroVarIndex(const QString& name) {
    // Only a single character can be a variable or a parameter letter.
    if (name.size() != 1) return -1;
    switch (name[0].unicode()) {
    case u'x': return 51;
    case u'y': return 52;
    case u'z': return 53;
    case u'w': return 54;
    default: return ParamIndexOfLetter(name);
    }
}

int MacroTargetCode(const QString& name, TTarvikfunction& index1, TTarvikfunction& index2,
                    QString& err) {
    index1 = TTarvikfunction{};
    index2 = TTarvikfunction{};
    QString t = name.trimmed();
    // A two-character name ending in x, y or r gets a dot, so Ax becomes A.x and takes the part
    // rule below.
    if (t.size() == 2 && (t[1] == u'x' || t[1] == u'y' || t[1] == u'r')) t.insert(1, u'.');
    // X and Y stand for pairs of the sub's variables, so their parts become the names x, y, z and
    // w, which then reach MacroVarIndex as 51..54.
    if (t == QStringLiteral("X.x")) t = QStringLiteral("x");
    else if (t == QStringLiteral("X.y")) t = QStringLiteral("y");
    else if (t == QStringLiteral("Y.x")) t = QStringLiteral("z");
    else if (t == QStringLiteral("Y.y")) t = QStringLiteral("w");

    int part = 0;
    const qsizetype dot = PartDot(t);
    // A dot at the very end names no part.
    if (dot >= 0 && dot + 1 < t.size()) {
        const QChar c = t[dot + 1];
        part = c == u'x' ? 1 : c == u'y' ? 2 : c == u'r' ? 3 : 0;
        t = t.left(dot);
        // For P(k).x the part moves inside as a second index, after ListSep: P(k).x becomes P(k,
        // 1).
        if (t.startsWith(QStringLiteral("P(")))
            t.insert(t.size() - 1, QString(ListSep) + QString::number(part));
    } else if (!t.isEmpty() && t[0] >= u'A' && t[0] <= u'Z') {
        // A capitalised name with no part is the whole point; P(k) also lands here, so its default
        // second index is 4.
        part = 4;
    }

    int code = mt::Invalid;
    if (t.startsWith(QStringLiteral("Cells("))) {
        code = mt::Cell;
        // mid drops the six-character prefix and the last character, taken as the closing
        // parenthesis; a missing column defaults to 1.
        CompileIndexes(t.mid(6, t.size() - 7), QStringLiteral("1"), index1, index2, err);
    } else if (t.startsWith(QStringLiteral("CellsP("))) {
        code = mt::CellPair;
        CompileIndexes(t.mid(7, t.size() - 8), QStringLiteral("1"), index1, index2, err);
    } else if (t.startsWith(QStringLiteral("P("))) {
        code = mt::PointByFormula;
        CompileIndexes(t.mid(2, t.size() - 3), QString::number(part), index1, index2, err);
    } else if (part > 0) {
        // The whole name must be the letter: "For i := 1" is no assignment to point F.
        const int n = PointIndexOfLetter(t);
        // The code is 100 * part + n, so point 3 with part 2 gives 203; an unknown letter gives
        // -1.
        code = n < 0 ? mt::Invalid : n + 100 * part;
    } else {
        code = MacroVarIndex(t);
    }
    // An index compile error already in err wins over this message.
    if (code == mt::Invalid && err.isEmpty()) err = QStringLiteral("無効な変数名です");
    return code;
}

bool ParseObjectName(const QString& name, TMacroFigure& figure) {
    // A single character can only be a point letter, and its slot must lie in 1..MaxPoints.
    if (name.size() == 1) {
        const int n = PointIndexOfLetter(name);
        if (n < 1 || n > MaxPoints) return false;
        figure = {TMacroFigureKind::Point, n};
        return true;
    }
    if (name.size() < 2) return false;
    bool ok = false;
    // Up to ten characters after the letter must parse as an integer, so Y3 gives 3 and Y3a fails.
    const int n = name.mid(1, 10).toInt(&ok);
    if (!ok) return false;
    TMacroFigureKind kind = TMacroFigureKind::None;
    int high = 0;
    // The letter is matched ignoring case, so y3 and Y3 both name function 3.
    switch (name[0].toUpper().unicode()) {
    case u'Y': kind = TMacroFigureKind::Function, high = MaxYfx; break;
    case u'C': kind = TMacroFigureKind::Relation, high = MaxCfn; break;
    case u'L': kind = TMacroFigureKind::Segment, high = MaxSegments; break;
    default: return false;
    }
    if (n < 1 || n > high) return false;
    figure = {kind, n};
    return true;
}

TRowKind RowKindOf(const TMacroFigure& figure) {
    switch (figure.kind) {
    case TMacroFigureKind::Relation: return TRowKind::Cfn;
    case TMacroFigureKind::Point: return TRowKind::Point;
    case TMacroFigureKind::Segment: return TRowKind::Seg;
    case TMacroFigureKind::Function:
    case TMacroFigureKind::None: break;
    }
    // Function and None both give the explicit-function row kind.
    return TRowKind::Yfx;
}
