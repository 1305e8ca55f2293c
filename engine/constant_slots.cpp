/*
 * Turns each number in a working token string into a constant slot code and fills in the formula's
 * slot texts and values. Slots -1..22 are preset to those integers from a table built once, on
 * first use. Other numbers take the next free slots in the order they appear, and their values are
 * parsed only after all texts are known.
 */
#include "engine/constant_slots.h"

#include "engine/number_text.h"
#include "engine/token_table.h"

namespace {

constexpr int LastFixedSlot = 22;

// Slots -1..22, with which every formula starts: their texts and values made once and shared.
struct TFixedSlots {
    BoundedArray<QString, -1, LastFixedSlot> texts;
    BoundedArray<TValue, -1, LastFixedSlot> values;
    TFixedSlots() {
        for (int s = -1; s <= LastFixedSlot; ++s) {
            texts[s] = QString::number(s);
            Extended x;
            // A text that TextToExtended cannot read gets EmptyValue(1).
            values[s] = TextToExtended(texts[s], x) ? RealValue(x) : EmptyValue(1);
        }
    }
};

const TFixedSlots& FixedSlots() {
    // A function-local static, built on the first call and shared after that.
    static const TFixedSlots fixed;
    return fixed;
}

} // namespace

bool ExtractConstants(std::u16string& Tokens, TConstList& Texts, TConstValueList& Values, int& Last,
                      QString& Msg) {
    const TFixedSlots& fixed = FixedSlots();
    for (int s = -1; s <= LastFixedSlot; ++s) Texts[s] = fixed.texts[s];
    Last = LastFixedSlot;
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
        // Equal texts share a slot: "7" is fixed slot 7, the first "25" takes slot 23, and a later
        // "25" reuses slot 23.
        for (int s = -1; s <= Last; ++s)
            if (Texts[s] == text) {
                slot = s;
                break;
            }
        if (slot == -2 && Last < tk::LastSlot) {
            slot = ++Last;
            Texts[slot] = text;
        }
        // With no free slot, the digits stay in place and the overflow is reported.
        if (slot == -2) {
            overflow = true;
            out.append(Tokens, start, i - start);
        } else {
            out.push_back(tk::SlotCode(slot));
        }
    }
    Tokens = out;
    for (int s = -1; s <= LastFixedSlot; ++s) Values[s] = fixed.values[s];
    for (int s = LastFixedSlot + 1; s <= Last; ++s) {
        Extended x;
        Values[s] = TextToExtended(Texts[s], x) ? RealValue(x) : EmptyValue(1);
    }
    if (overflow) Msg = QStringLiteral("定数が多すぎます");
    return overflow;
}
