// Builds compiled formulas by hand for the evaluator tests: a postfix string of token names and
// numbers separated by blanks. Numbers -1..22 use their fixed slots, others take slots from 23.
// "P" is the point P, "P2" the two-argument P(i, m).
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"
#include "engine/number_text.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"

#include <QString>
#include <QStringList>

inline TTarvikfunction Postfix(const QString& postfix, const QString& text = QString()) {
    TTarvikfunction F;
    F.TextType = text.isEmpty() ? postfix : text;
    for (int s = -1; s <= 22; ++s) {
        F.ConstList[s] = QString::number(s);
        F.constvalueList[s] = RealValue(s);
    }
    int last = 22;
    for (const QString& word : postfix.split(u' ', Qt::SkipEmptyParts)) {
        Extended v = 0;
        if (TextToExtended(word, v)) {
            int slot = -2;
            for (int s = -1; s <= last; ++s)
                if (F.ConstList[s] == word) slot = s;
            if (slot == -2) {
                slot = ++last;
                F.ConstList[slot] = word;
                F.constvalueList[slot] = RealValue(v);
            }
            F.ExecType.push_back(tk::SlotCode(slot));
        } else if (word == QLatin1String("P")) {
            F.ExecType.push_back(tk::PointP);
        } else if (word == QLatin1String("P2")) {
            F.ExecType.push_back(tk::P2);
        } else if (word == QLatin1String("logb")) {
            F.ExecType.push_back(tk::LogBase);
        } else {
            const int code = LookupTokenName(word.toStdU16String());
            F.ExecType.push_back(static_cast<char16_t>(code ? code : tk::Blank));
        }
    }
    F.ExecType.push_back(tk::Blank);
    F.Lastconst = static_cast<std::uint8_t>(last);
    // The display form only matters to the point-letter test of the dependency walk.
    F.DispType = F.ExecType;
    return F;
}
