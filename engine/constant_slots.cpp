#include "engine/constant_slots.h"

#include "engine/number_text.h"
#include "engine/token_table.h"

bool ExtractConstants(std::u16string& Tokens, TConstList& Texts, TConstValueList& Values, int& Last,
                      QString& Msg) {
    for (int s = -1; s <= 22; ++s) Texts[s] = QString::number(s);
    Last = 22;
    bool overflow = false;
    std::u16string out;
    out.reserve(Tokens.size());
    std::size_t i = 0;
    while (i < Tokens.size()) {
        if (!NumberTokens[Tokens[i]]) {
            out.push_back(Tokens[i++]);
            continue;
        }
        std::size_t start = i;
        QString text;
        while (i < Tokens.size() && NumberTokens[Tokens[i]])
            text += QString::fromStdU16String(TokenName(Tokens[i++]));
        int slot = -2;
        for (int s = -1; s <= Last; ++s)
            if (Texts[s] == text) {
                slot = s;
                break;
            }
        if (slot == -2 && Last < tk::LastSlot) {
            slot = ++Last;
            Texts[slot] = text;
        }
        if (slot == -2) {
            overflow = true;
            out.append(Tokens, start, i - start);
        } else {
            out.push_back(tk::SlotCode(slot));
        }
    }
    Tokens = out;
    for (int s = -1; s <= Last; ++s) {
        Extended x;
        Values[s] = TextToExtended(Texts[s], x) ? RealValue(x) : EmptyValue(1);
    }
    if (overflow) Msg = QStringLiteral("定数が多すぎます");
    return overflow;
}
