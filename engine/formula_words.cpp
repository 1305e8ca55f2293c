/*
 * Maps 15 geometric function tokens to the Japanese words that the typesetter draws in their
 * place, by a linear search over a fixed table.
 */
#include "engine/formula_words.h"

#include "engine/token_codes.h"

#include <array>
#include <utility>

const QString* FormulaWord(char16_t Code) {
    static const std::array<std::pair<char16_t, QString>, 15> words{{
        {tk::Ccentr, QStringLiteral("外心")},
        {tk::Crad, QStringLiteral("外径")},
        {tk::Icentr, QStringLiteral("内心")},
        {tk::Irad, QStringLiteral("内径")},
        {tk::Hcentr, QStringLiteral("垂心")},
        {tk::Gcentr, QStringLiteral("重心")},
        {tk::intr, QStringLiteral("交点")},
        {tk::mid, QStringLiteral("分点")},
        {tk::Ptan, QStringLiteral("接点")},
        {tk::perp, QStringLiteral("垂足")},
        {tk::perpL, QStringLiteral("垂長")},
        {tk::Ecentr, QStringLiteral("傍心")},
        {tk::polygon, QStringLiteral("多角形")},
        {tk::areaS, QStringLiteral("面積")},
        {tk::rot, QStringLiteral("回転")},
    }};
    for (const auto& [code, word] : words)
        if (code == Code) return &word;
    return nullptr;
}
