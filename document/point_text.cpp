/*
 * Builds two texts for a point slot's definition, each chosen by the record's kind: a token string
 * of display forms joined by name, equals and comma tokens, and a plain text with "x=", "y=" and
 * "r=" labels.
 */
#include "document/point_text.h"

#include "engine/token_codes.h"

namespace {

// A line pair of kinds 3 and 4 names its distance only when it is not zero.
bool HasSecondLine(const TPointFunction& rec) {
    // Only the text "0", spaces aside, counts as no distance; "0.0" still adds the r part.
    return rec.Pr.TextType.trimmed() != QStringLiteral("0");
}

// Name token, equals token, then the formula's display form; callers join such parts with a comma
// token.
std::u16string Assign(char16_t name, const TTarvikfunction& f) {
    return std::u16string{name, tk::Eq} + f.DispType;
}

} // namespace

std::u16string FormatPntDef(const TPointFunction& rec) {
    switch (rec.kind) {
    case pkPoint: return rec.pV.DispType;
    case pkCircle: return rec.pV.DispType + tk::Comma + Assign(tk::r, rec.Pr);
    case pkHorizontalLines:
    case pkVerticalLines: {
        std::u16string t =
            rec.kind == pkHorizontalLines ? Assign(tk::y, rec.Py) : Assign(tk::x, rec.px);
        if (HasSecondLine(rec)) t += tk::Comma + Assign(tk::r, rec.Pr);
        return t;
    }
    case pkPolarCurve: return Assign(tk::r, rec.Pr);
    case pkParametricCurve:
    case pkPointSequence:
        // A one-dimensional curve shows x and y separately; otherwise an equals token precedes the
        // combined pV form.
        if (rec.EquationDimension == 1)
            return Assign(tk::x, rec.px) + tk::Comma + Assign(tk::y, rec.Py);
        return tk::Eq + rec.pV.DispType;
    // Only the token string covers equations; PntDescription falls to its default and returns an
    // empty text.
    case pkEquation: return rec.Pr.DispType;
    default: return {};
    }
}

QString PntDescription(const TPointFunction& rec) {
    switch (rec.kind) {
    case pkPoint: return rec.pV.TextType;
    case pkCircle: return rec.pV.TextType + QStringLiteral(", r=") + rec.Pr.TextType;
    case pkHorizontalLines:
    case pkVerticalLines: {
        QString t = rec.kind == pkHorizontalLines ? QStringLiteral("y =") + rec.Py.TextType
                                                  : QStringLiteral("x= ") + rec.px.TextType;
        if (HasSecondLine(rec)) t += QStringLiteral(", r= ") + rec.Pr.TextType;
        return t;
    }
    case pkPolarCurve: return QStringLiteral("r= ") + rec.Pr.TextType;
    case pkParametricCurve:
    case pkPointSequence:
        if (rec.EquationDimension == 1)
            return QStringLiteral("x= ") + rec.px.TextType + QStringLiteral(", y= ") +
                   rec.Py.TextType;
        return rec.pV.TextType;
    default: return {};
    }
}
