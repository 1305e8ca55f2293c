// Compiles typed formulas and writes compiled strings readably for the engine tests.
#pragma once

#include "core/formula_records.h"
#include "engine/compile_entry.h"
#include "engine/token_table.h"

#include <string>

// Token names separated by blanks; constant slots as their texts, blank tokens as "_"
// when KeepBlanks, otherwise left out.
inline std::string ReadableTokens(const std::u16string& tokens, const TTarvikfunction* F,
                                  bool KeepBlanks = false) {
    QString out;
    for (char16_t c : tokens) {
        QString word;
        if (c == tk::Blank) {
            if (!KeepBlanks) continue;
            word = QStringLiteral("␣");
        } else if (F && ConstSlotTokens[c] && tk::SlotOfCode(c) <= F->Lastconst) {
            word = F->ConstList[tk::SlotOfCode(c)];
        } else if (c >= 946) {
            word = QStringLiteral("#") + QString::number(c);
        } else {
            word = QString::fromStdU16String(TokenName(c));
        }
        if (!out.isEmpty()) out += u' ';
        out += word;
    }
    return out.toStdString();
}

inline TTarvikfunction Compiled(const QString& text, int kind, bool* ok = nullptr) {
    TTarvikfunction F;
    F.TextType = text;
    bool r = CompileFormulaText(F, kind);
    if (ok) *ok = r;
    return F;
}

inline std::string ExecOf(const QString& text, int kind = -2, bool keepBlanks = false) {
    TTarvikfunction F = Compiled(text, kind);
    return ReadableTokens(F.ExecType, &F, keepBlanks);
}
