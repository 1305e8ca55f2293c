/*
 * Scanners over 1-based token strings. Each tracks bracket depth from a starting position and
 * stops at the bracket that closes the current group. Depth counts only "(" and ")", except in
 * BracketDepth.
 */
#include "engine/bracket_scan.h"

#include "engine/string_pos.h"
#include "engine/token_table.h"

int BracketDelta(char16_t C) {
    return C == tk::LParen ? 1 : C == tk::RParen ? -1 : 0;
}

int MatchingOpenBracket(const std::u16string& T, int P) {
    if (P < 2) return 0;
    // The scan starts left of P, so depth begins at -1 for the ")" at P. Example: in (a) with P =
    // 3, depth is -1 at "a" and 0 at position 1, which is returned.
    int depth = -1;
    for (int i = std::min(P - 1, StrLen(T)); i >= 1; --i) {
        depth += BracketDelta(StrAt(T, i));
        if (depth == 0) return i;
    }
    return 0;
}

int MatchingCloseBracket(const std::u16string& T, int P) {
    const int none = std::max(NoClosingBracket, StrLen(T) + 1);
    // A group opened at P needs at least one token and a ")" after it.
    if (StrLen(T) - 2 < P) return none;
    int depth = 1;
    for (int i = std::max(P + 1, 1); i <= StrLen(T); ++i) {
        depth += BracketDelta(StrAt(T, i));
        if (depth == 0) return i;
    }
    return none;
}

int CountArguments(const std::u16string& T, int P, bool Backward) {
    int commas = 0, depth = 1;
    if (Backward) {
        for (int i = P - 1; i >= 1; --i) {
            // Scanning backward, ")" deepens and "(" ends the group.
            depth -= BracketDelta(StrAt(T, i));
            if (depth == 0) break;
            if (depth == 1 && StrAt(T, i) == tk::Comma) ++commas;
        }
    } else {
        for (int i = P + 1; i <= StrLen(T); ++i) {
            depth += BracketDelta(StrAt(T, i));
            if (depth == 0) break;
            if (depth == 1 && StrAt(T, i) == tk::Comma) ++commas;
        }
    }
    return commas + 1;
}

void SplitArguments(const std::u16string& T, int P, std::vector<std::u16string>& Args, int& Count,
                    int MaxIndex) {
    Count = 0;
    Args.assign(static_cast<std::size_t>(std::max(MaxIndex + 1, 0)), std::u16string());
    std::u16string current;
    auto store = [&] {
        // Arguments past MaxIndex are counted but not stored.
        if (Count <= MaxIndex) Args[static_cast<std::size_t>(Count)] = current;
        current.clear();
    };
    int depth = 1;
    for (int i = P + 1; i <= StrLen(T); ++i) {
        char16_t c = StrAt(T, i);
        depth += BracketDelta(c);
        if (depth == 0) break;
        if (depth == 1 && c == tk::Comma) {
            store();
            ++Count;
        } else {
            current.push_back(c);
        }
    }
    store();
}

int NextTopLevelComma(const std::u16string& T, int P) {
    int depth = 1;
    for (int i = P + 1; i <= StrLen(T); ++i) {
        char16_t c = StrAt(T, i);
        depth += BracketDelta(c);
        if (depth == 0) return 0;
        if (depth == 1 && c == tk::Comma) return i;
    }
    return 0;
}

int PrevTopLevelComma(const std::u16string& T, int P) {
    int depth = 0;
    // depth counts the ")" groups passed while scanning back; a "(" at depth 0 is the list's
    // opener.
    for (int i = std::min(P, StrLen(T)); i >= 1; --i) {
        char16_t c = StrAt(T, i);
        if (c == tk::RParen) {
            ++depth;
        } else if (c == tk::LParen) {
            if (depth == 0) return 0;
            --depth;
        } else if (c == tk::Comma && depth == 0) {
            return i;
        }
    }
    return 0;
}

int BracketDepth(const std::u16string& S) {
    int depth = 0, deepest = 0;
    for (char16_t c : S) {
        if (c == tk::LParen || c == tk::LBracket)
            deepest = std::max(deepest, ++depth);
        else if ((c == tk::RParen || c == tk::RBracket) && depth > 0)
            --depth;
    }
    return deepest;
}

bool StripOuterBrackets(std::u16string& S) {
    // m: the smallest depth of a "(" that follows a ")"; while it is at least 1 the outer
    // pair encloses everything.
    int m = 100, depth = 0;
    char16_t previous = 0;
    for (char16_t c : S) {
        if (c == tk::LParen) {
            if (previous == tk::RParen && depth < m) m = depth;
            ++depth;
            previous = c;
        } else if (c == tk::RParen) {
            --depth;
            previous = c;
        }
    }
    bool changed = false;
    while (StrLen(S) >= 4 && S.front() == tk::LParen && S.back() == tk::RParen && m >= 1) {
        S = S.substr(1, S.size() - 2);
        --m;
        changed = true;
    }
    return changed;
}

int FindTopLevelRelation(const std::u16string& S) {
    int depth = 0;
    // The last token is never examined.
    for (int i = 1; i < StrLen(S); ++i) {
        char16_t c = StrAt(S, i);
        depth += BracketDelta(c);
        if (depth < 0) return 0;
        // A top-level and/or ends the search with 0 even when a comparison comes later.
        if (depth == 0 && LogicRelationTokens[c]) return AndOrTokens[c] ? 0 : i;
    }
    return 0;
}

bool HasTopLevelAnd(const std::u16string& S) {
    int depth = 0;
    for (char16_t c : S) {
        depth += BracketDelta(c);
        if (depth == 0 && c == tk::And) return true;
    }
    return false;
}
