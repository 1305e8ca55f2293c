/*
 * Fills the token table from the keyword list and derives every class set and code table from the
 * class codes, so InitTokenTables must run before any name lookup, set test or candidate query.
 * The first class letter picks a set through SetOfClassLetter, except runs of a and p, which
 * FillRunSets turns into ranges; the second and third letters add the trig, plain, special and
 * table memberships. The decimal point and comma take their names from the current separators, and
 * the first-character index is built last, from the final names. All results live in globals
 * shared with the other engine modules.
 */
#include "engine/token_table.h"

#include "core/start_globals.h"

#include <array>
#include <unordered_map>

// Indexed by code and filled only by InitTokenTables, which also empties 236..1000, so a repeated
// call leaves no stale entries.
BoundedArray<TTokenEntry, 0, 1000> TokenTable;

// Storage for all class sets; the named references below alias fixed slots of it, so clearing the
// array clears every named set.
TTokenSet TokenClassSets[TokenClassSetCount];
TTokenSet& ConstSlotTokens = TokenClassSets[0];
TTokenSet& YFunctionTokens = TokenClassSets[1];
TTokenSet& BinaryOpTokens = TokenClassSets[2];
TTokenSet& VariableTokens = TokenClassSets[3];
TTokenSet& ParamTokens = TokenClassSets[4];
TTokenSet& PointTokens = TokenClassSets[5];
TTokenSet& UserPointTokens = TokenClassSets[6];
TTokenSet& PrefixFunctionTokens = TokenClassSets[7];
TTokenSet& OneArgFunctionTokens = TokenClassSets[8];
TTokenSet& PlainFunctionTokens = TokenClassSets[9];
TTokenSet& TwoArgFunctionTokens = TokenClassSets[10];
TTokenSet& MultiArgFunctionTokens = TokenClassSets[11];
TTokenSet& BinderTokens = TokenClassSets[12];
TTokenSet& PostfixOpTokens = TokenClassSets[13];
TTokenSet& UserFunctionTokens = TokenClassSets[14];
TTokenSet& PrimeTokens = TokenClassSets[15];
TTokenSet& IntegralFunctionTokens = TokenClassSets[16];
TTokenSet& ArcFunctionTokens = TokenClassSets[17];
TTokenSet& NumberTokens = TokenClassSets[18];
TTokenSet& TrigFunctionTokens = TokenClassSets[19];
TTokenSet& LogicRelationTokens = TokenClassSets[20];
TTokenSet& AndOrTokens = TokenClassSets[21];
TTokenSet& CurveTokens = TokenClassSets[22];
TTokenSet& SpecialTokens = TokenClassSets[23];

// Each of these is rewritten slot by slot on every InitTokenTables call from the code constants.
BoundedArray<char16_t, 1, 14> ParamTokenCodes;
BoundedArray<char16_t, 1, 20> YFunctionTokenCodes;
BoundedArray<int, 0, 1000> YFunctionIndexOfToken;
BoundedArray<char16_t, 1, 9> CurveTokenCodes;
BoundedArray<int, 0, 1000> CurveIndexOfToken;
BoundedArray<char16_t, -1, 24> PointTokenCodes;
BoundedArray<char16_t, 1, 8> UserFunctionTokenCodes;
BoundedArray<char16_t, -1, 22> ConstSlotCodes;
// Each char16_t is a token code, not a character; cleared and refilled in ascending code order by
// InitTokenTables.
std::u16string TableTokenCodes;

namespace {

// Code = position in this list + 1. Order matters: the lexer takes the first name that fits.
const TTokenEntry KeywordTable[KeywordCount] = {
    {u" ", u"z"},          // 1
    {u",", u"z,"},         // 2
    {u"Error", u"ze"},     // 3
    {u"intrF", u"zy"},     // 4
    {u"Intgr", u"zi"},     // 5
    {u"cof", u"zcx"},      // 6
    {u"Product", u"zp"},   // 7
    {u"Send", u"Z:"},      // 8
    {u"True", u"kT"},      // 9
    {u"False", u"kF"},     // 10
    {u"caseF", u"rf"},     // 11
    {u"caseno", u"rn"},    // 12
    {u"execno", u"re"},    // 13
    {u"!", u"mf"},         // 14
    {u"\u00B0", u"md"},    // 15
    {u".x", u"mx"},        // 16
    {u".y", u"my"},        // 17
    {u".r", u"mr"},        // 18
    {u"mousePos", u"km"},  // 19
    {u"LbuttonUp", u"kL"}, // 20
    {u"centerPos", u"kc"}, // 21
    {u"and", u"a&"},       // 22
    {u"or", u"a\"x"},      // 23
    {u">=", u"a>"},        // 24
    {u"<=", u"a<"},        // 25
    {u"<>", u"a{"},        // 26
    {u">", u"a}"},         // 27
    {u"<", u"a="},         // 28
    {u"=", u"a\\"},        // 29
    {u"+", u"a+"},         // 30
    {u"-", u"al"},         // 31
    {u"\u00D7", u"a?"},    // 32
    {u"\u00B7", u"a*"},    // 33
    {u"/", u"a/"},         // 34
    {u"^", u"a^"},         // 35
    {u"mod", u"a\\"},      // 36
    {u"%", u"a%"},         // 37
    {u"arg", u"rmx"},      // 38
    {u"det", u"rd"},       // 39
    {u"rot", u"rr"},       // 40
    {u"mid", u"rd"},       // 41
    {u"max", u"ra"},       // 42
    {u"min", u"ri"},       // 43
    {u"polygon", u"rp"},   // 44
    {u"case", u"rc"},      // 45
    {u"len", u"rn"},       // 46
    {u"path", u"rs"},      // 47
    {u"solut4", u"rlx"},   // 48
    {u"projz", u"rrx"},    // 49
    {u"proj", u"rjx"},     // 50
    {u"bezier", u"rz"},    // 51
    {u"rgb", u"rg"},       // 52
    {u"hsl", u"rh"},       // 53
    {u"intr", u"rtx"},     // 54
    {u"perpL", u"re"},     // 55
    {u"perp", u"re"},      // 56
    {u"Ccentr", u"rc"},    // 57
    {u"Icentr", u"rc"},    // 58
    {u"Hcentr", u"rcx"},   // 59
    {u"Gcentr", u"rg"},    // 60
    {u"Ecentr", u"re"},    // 61
    {u"Crad", u"rr"},      // 62
    {u"Irad", u"rr"},      // 63
    {u"Ptan", u"rv"},      // 64
    {u"nCr", u"qm"},       // 65
    {u"nPr", u"qm"},       // 66
    {u"P", u"qgx"},        // 67
    {u"ZZZZZ", u"qpx"},    // 68
    {u"CPS", u"qcx"},      // 69
    {u"VEC", u"qv"},       // 70
    {u"NORM", u"qn"},      // 71
    {u"Beta", u"qb"},      // 72
    {u"gcd", u"qg"},       // 73
    {u"lcm", u"ql"},       // 74
    {u"CellsP", u"qct"},   // 75
    {u"Cells", u"qct"},    // 76
    {u"Asin", u"oa"},      // 77
    {u"Acos", u"ob"},      // 78
    {u"Atan", u"oc"},      // 79
    {u"arcsin", u"oa"},    // 80
    {u"arccos", u"ob"},    // 81
    {u"arctan", u"oc"},    // 82
    {u"not", u"oc"},       // 83
    {u"cosh", u"nh"},      // 84
    {u"sinh", u"nh"},      // 85
    {u"tanh", u"nh"},      // 86
    {u"conj", u"nj"},      // 87
    {u"sin", u"ns"},       // 88
    {u"cos", u"ns"},       // 89
    {u"tan", u"ns"},       // 90
    {u"Sqrt", u"nq"},      // 91
    {u"Cbrt", u"nr"},      // 92
    {u"log", u"nl"},       // 93
    {u"ln", u"ne"},        // 94
    {u"_", u"ny"},         // 95
    {u"exp", u"nz"},       // 96
    {u"abs", u"nz"},       // 97
    {u"int", u"nz"},       // 98
    {u"round", u"nz"},     // 99
    {u"frc", u"nz"},       // 100
    {u"sign", u"nz"},      // 101
    {u"unit", u"nz"},      // 102
    {u"rnd", u"nz"},       // 103
    {u"Gamma", u"nz"},     // 104
    {u"stepsize", u"nzx"}, // 105
    {u"areaS", u"ra"},     // 106
    {u"areasize", u"nzx"}, // 107
    {u"area", u"nzx"},     // 108
    {u"roll", u"nz"},      // 109
    {u"Pressed", u"nzx"},  // 110
    {u"AverageC", u"nzt"}, // 111
    {u"CountC", u"nzt"},   // 112
    {u"SumC", u"nzt"},     // 113
    {u"StdvC", u"nzt"},    // 114
    {u"MaxC", u"nzt"},     // 115
    {u"MinC", u"nzt"},     // 116
    {u"CorrelC", u"qtt"},  // 117
    {u"QrtlC", u"qtt"},    // 118
    {u"log", u"ql"},       // 119
    {u"Sum", u"zs"},       // 120
    {u"solv", u"zsx"},     // 121
    {u"sol", u"zsx"},      // 122
    {u"y1", u"y1"},        // 123
    {u"y2", u"y2"},        // 124
    {u"y3", u"y3"},        // 125
    {u"y4", u"y4"},        // 126
    {u"y5", u"y5"},        // 127
    {u"y6", u"y6"},        // 128
    {u"y7", u"y7"},        // 129
    {u"y8", u"y8"},        // 130
    {u"y9", u"y9"},        // 131
    {u"y10", u"ya"},       // 132
    {u"y11", u"yb"},       // 133
    {u"y12", u"yc"},       // 134
    {u"y13", u"yd"},       // 135
    {u"y14", u"ye"},       // 136
    {u"y15", u"yf"},       // 137
    {u"y16", u"yg"},       // 138
    {u"y17", u"yh"},       // 139
    {u"y18", u"yi"},       // 140
    {u"y19", u"yj"},       // 141
    {u"y20", u"yk"},       // 142
    {u"w", u"kw"},         // 143
    {u"z", u"kz"},         // 144
    {u"x", u"kx"},         // 145
    {u"y", u"ky"},         // 146
    {u"a", u"k1"},         // 147
    {u"b", u"k2"},         // 148
    {u"c", u"k3"},         // 149
    {u"d", u"k4"},         // 150
    {u"m", u"k5"},         // 151
    {u"n", u"k6"},         // 152
    {u"p", u"k7"},         // 153
    {u"q", u"k8"},         // 154
    {u"s", u"k9"},         // 155
    {u"t", u"k0"},         // 156
    {u"u", u"ka"},         // 157
    {u"v", u"kb"},         // 158
    {u"@", u"kq"},         // 159
    {u"k", u"kd"},         // 160
    {u"Pi", u"ke"},        // 161
    {u"e", u"kf"},         // 162
    {u"r", u"kr"},         // 163
    {u"SZERO", u"k0"},     // 164
    {u"i", u"ki"},         // 165
    {u"j", u"kj"},         // 166
    {u"l", u"kl"},         // 167
    {u"''", u"gsx"},       // 168
    {u"'", u"gtx"},        // 169
    {u"f1", u"fa"},        // 170
    {u"f2", u"fb"},        // 171
    {u"f3", u"fa"},        // 172
    {u"f4", u"fb"},        // 173
    {u"f5", u"fa"},        // 174
    {u"f", u"fc"},         // 175
    {u"g", u"fd"},         // 176
    {u"h", u"fe"},         // 177
    {u"F1", u"Ff"},        // 178
    {u"F2", u"Fg"},        // 179
    {u"F3", u"Ff"},        // 180
    {u"F4", u"Fg"},        // 181
    {u"F5", u"Ff"},        // 182
    {u"F", u"Fh"},         // 183
    {u"G", u"Fi"},         // 184
    {u"H", u"Fj"},         // 185
    {u"C1", u"C1"},        // 186
    {u"C2", u"C2"},        // 187
    {u"C3", u"C3"},        // 188
    {u"C4", u"C4"},        // 189
    {u"C5", u"C5"},        // 190
    {u"C6", u"C6"},        // 191
    {u"C7", u"C7"},        // 192
    {u"C8", u"C8"},        // 193
    {u"C9", u"C9"},        // 194
    {u"P", u"pp"},         // 195
    {u"Q", u"pq"},         // 196
    {u"R", u"pr"},         // 197
    {u"S", u"ps"},         // 198
    {u"T", u"pt"},         // 199
    {u"U", u"pu"},         // 200
    {u"V", u"pv"},         // 201
    {u"A", u"pa"},         // 202
    {u"B", u"pb"},         // 203
    {u"C", u"pc"},         // 204
    {u"D", u"pd"},         // 205
    {u"E", u"pe"},         // 206
    {u"F", u"pf"},         // 207
    {u"G", u"pg"},         // 208
    {u"H", u"ph"},         // 209
    {u"I", u"pi"},         // 210
    {u"J", u"pj"},         // 211
    {u"K", u"pk"},         // 212
    {u"L", u"pl"},         // 213
    {u"M", u"pm"},         // 214
    {u"N", u"pn"},         // 215
    {u"O", u"po"},         // 216
    {u"X", u"px"},         // 217
    {u"Y", u"py"},         // 218
    {u"(", u"c("},         // 219
    {u")", u"c)"},         // 220
    {u"[", u"c["},         // 221
    {u"]", u"c]"},         // 222
    {u".", u"b."},         // 223
    {u":", u"z:"},         // 224
    {u"error", u"!r"},     // 225
    {u"0", u"b0"},         // 226
    {u"1", u"b1"},         // 227
    {u"2", u"b2"},         // 228
    {u"3", u"b3"},         // 229
    {u"4", u"b4"},         // 230
    {u"5", u"b5"},         // 231
    {u"6", u"b6"},         // 232
    {u"7", u"b7"},         // 233
    {u"8", u"b8"},         // 234
    {u"9", u"b9"},         // 235
};

// Returned by reference for out-of-range codes and unknown first characters; its static lifetime
// keeps those references valid.
const std::u16string NoText;

// Lexer candidates by first character, each list in table order.
std::unordered_map<char16_t, std::u16string> CandidatesByFirstChar;

// Letter n of a code's class code, or zero past its end, so short or empty class codes can be
// tested without a length check; Code must be 0..1000 and TokenTable already filled.
char16_t ClassLetter(int code, std::size_t n) {
    const std::u16string& cc = TokenTable[code].ClassCode;
    return n < cc.size() ? cc[n] : u'\0';
}

// Maps a first class letter to the set that collects it. Any other letter, a, p, z and c among
// them, gets a scratch set that is cleared on every call, so tokens added to it are dropped; the a
// and p tokens are placed by FillRunSets instead.
TTokenSet& SetOfClassLetter(char16_t letter) {
    static TTokenSet none;
    switch (letter) {
    case u'C': return CurveTokens;
    case u'F': return IntegralFunctionTokens;
    case u'b': return NumberTokens;
    case u'f': return UserFunctionTokens;
    case u'g': return PrimeTokens;
    case u'k': return VariableTokens;
    case u'm': return PostfixOpTokens;
    case u'n': return OneArgFunctionTokens;
    case u'o': return ArcFunctionTokens;
    case u'q': return TwoArgFunctionTokens;
    case u'r': return MultiArgFunctionTokens;
    case u'y': return YFunctionTokens;
    default: ClearTokenSet(none); return none;
    }
}

// Runs of equal first class letters: class a fills the operator sets, class p the point sets.
void FillRunSets() {
    // Walks maximal runs of codes sharing a first class letter; end becomes the last code of the
    // current run.
    int code = 1;
    while (code <= KeywordCount) {
        char16_t letter = ClassLetter(code, 0);
        int end = code;
        while (end + 1 <= KeywordCount && ClassLetter(end + 1, 0) == letter) ++end;
        if (letter == u'a') {
            IncludeTokenRange(BinaryOpTokens, code, end);
            // With the table as listed the a run is 22..37, so BinaryOpTokens gets 22..37 and
            // LogicRelationTokens only the first eight, 22..29; min keeps a shorter run from
            // spilling past its end.
            IncludeTokenRange(LogicRelationTokens, code, std::min(end, code + 7));
        } else if (letter == u'p') {
            IncludeTokenRange(PointTokens, code, end);
            // The p run is 195..218, so UserPointTokens gets 195..216, leaving out the last two
            // codes; a run of fewer than three codes gives Lo > Hi, which IncludeTokenRange treats
            // as empty.
            IncludeTokenRange(UserPointTokens, code, end - 2);
        }
        // The next run starts right after this one, so each code is visited once.
        code = end + 1;
    }
}

} // namespace

void InitTokenTables() {
    TokenTable[0] = {u"1", u"1"};
    // Code c takes keyword c - 1, which is why the list order fixes every code.
    for (int c = 1; c <= KeywordCount; ++c) TokenTable[c] = KeywordTable[c - 1];
    for (int c = KeywordCount + 1; c <= 1000; ++c) TokenTable[c] = {};

    // Must come before every inclusion: the sets only accumulate, so a repeated call would
    // otherwise keep the previous members.
    for (TTokenSet& s : TokenClassSets) ClearTokenSet(s);
    IncludeTokenRange(ConstSlotTokens, tk::SlotCode(tk::FirstSlot), tk::SlotCode(tk::LastSlot));

    // FillRunSets and the loop below read ClassLetter, so the table copy above must come first.
    FillRunSets();
    TableTokenCodes.clear();
    for (int c = 1; c <= KeywordCount; ++c) {
        // Every keyword is added to the set of its first letter; for a, p and unmapped letters
        // this lands in the discarded scratch set.
        IncludeToken(SetOfClassLetter(ClassLetter(c, 0)), c);
        char16_t second = ClassLetter(c, 1), third = ClassLetter(c, 2);
        char16_t first = ClassLetter(c, 0);
        // Example: code 105 with class nzx goes into OneArgFunctionTokens by its n, SpecialTokens
        // by its third letter x and PlainFunctionTokens by its nz; codes 111..116 with class nzt
        // are appended to TableTokenCodes instead of SpecialTokens.
        if (third == u'x') IncludeToken(SpecialTokens, c);
        if (third == u't') TableTokenCodes.push_back(static_cast<char16_t>(c));
        // Under first letter n, a second letter s or h marks a trig token, e.g. sin (ns) and cosh
        // (nh).
        if (first == u'n' && (second == u's' || second == u'h'))
            IncludeToken(TrigFunctionTokens, c);
        if (first == u'n' && second == u'z') IncludeToken(PlainFunctionTokens, c);
    }
    // Must follow the loop, which fills both operands; from here on the class F tokens also count
    // as user functions.
    UserFunctionTokens = TokenSetUnion(UserFunctionTokens, IntegralFunctionTokens);
    // Built after the line above so the prefix set also covers the F tokens; it joins the sets of
    // first letters n, o, f and F, q and r.
    PrefixFunctionTokens = TokenSetUnion(
        TokenSetUnion(TokenSetUnion(OneArgFunctionTokens, ArcFunctionTokens), UserFunctionTokens),
        TokenSetUnion(TwoArgFunctionTokens, MultiArgFunctionTokens));
    // Relies on the codes from tk::a to tk::k being consecutive; the ParamTokenCodes loop below
    // assumes the same run holds 14 codes.
    IncludeTokenRange(ParamTokens, tk::a, tk::k);
    // These six are added by code, since no class letter singles them out.
    for (char16_t c : {tk::Sum, tk::Product, tk::cof, tk::Intgr, tk::solv, tk::intrF})
        IncludeToken(BinderTokens, c);
    IncludeToken(AndOrTokens, tk::And);
    IncludeToken(AndOrTokens, tk::Or);

    // Reset before the loops below write the y and curve entries, so every other code maps to 0
    // even after a repeated call.
    YFunctionIndexOfToken.fill(0);
    CurveIndexOfToken.fill(0);
    for (int i = 1; i <= 14; ++i) ParamTokenCodes[i] = static_cast<char16_t>(tk::a + i - 1);
    // Forward and reverse tables are written together, so
    // YFunctionIndexOfToken[YFunctionTokenCodes[i]] == i; this assumes y1..y20 are 20 consecutive
    // codes.
    for (int i = 1; i <= 20; ++i) {
        YFunctionTokenCodes[i] = static_cast<char16_t>(tk::y1 + i - 1);
        YFunctionIndexOfToken[tk::y1 + i - 1] = i;
    }
    // Same pairing for the curves, assuming C1..C9 are 9 consecutive codes.
    for (int i = 1; i <= 9; ++i) {
        CurveTokenCodes[i] = static_cast<char16_t>(tk::C1 + i - 1);
        CurveIndexOfToken[tk::C1 + i - 1] = i;
    }
    // The two slots below the first point carry no token.
    PointTokenCodes[-1] = 0;
    PointTokenCodes[0] = 0;
    // Assumes 24 consecutive codes starting at tk::PointP.
    for (int i = 1; i <= 24; ++i) PointTokenCodes[i] = static_cast<char16_t>(tk::PointP + i - 1);
    // Looked up by name, so these follow the table: LookupTokenName gives 175..177 for f, g, h and
    // 170..174 for f1..f5, each the first entry with that name.
    static const char16_t* const userNames[8] = {u"f",  u"g",  u"h",  u"f1",
                                                 u"f2", u"f3", u"f4", u"f5"};
    for (int i = 1; i <= 8; ++i)
        UserFunctionTokenCodes[i] = static_cast<char16_t>(LookupTokenName(userNames[i - 1]));
    // Slots -1..22 take their codes from tk::SlotCode, the same function that bounds
    // ConstSlotTokens above.
    for (int i = -1; i <= 22; ++i) ConstSlotCodes[i] = tk::SlotCode(i);

    // Renamed before the candidate index is built, so the first-character lists follow the
    // configured separator characters rather than the listed names.
    TokenTable[tk::DecimalPoint].Name = std::u16string(1, DecimalSep.unicode());
    TokenTable[tk::Comma].Name = std::u16string(1, ListSep.unicode());

    // Cleared first so a repeated call does not append duplicates; walking codes upward keeps each
    // list in ascending code order.
    CandidatesByFirstChar.clear();
    for (int c = 1; c <= KeywordCount; ++c) {
        const std::u16string& name = TokenTable[c].Name;
        // Entries with empty names are skipped; each code is stored as one char16_t of the list
        // string.
        if (!name.empty()) CandidatesByFirstChar[name[0]].push_back(static_cast<char16_t>(c));
    }
}

// Code 0 gives its own entry, 236..1000 give empty names, and anything outside 0..1000 gives
// NoText.
const std::u16string& TokenName(int Code) {
    return Code >= 0 && Code <= 1000 ? TokenTable[Code].Name : NoText;
}

const std::u16string& TokenClass(int Code) {
    return Code >= 0 && Code <= 1000 ? TokenTable[Code].ClassCode : NoText;
}

// A linear search over 1..235 only, so entry 0 is never found; with duplicate names the lower code
// wins, e.g. "F" gives 183, not 207.
int LookupTokenName(const std::u16string& Name) {
    for (int c = 1; c <= KeywordCount; ++c)
        if (TokenTable[c].Name == Name) return c;
    return 0;
}

// The returned list stays valid only until the next InitTokenTables call, which clears and
// rebuilds the map; an unknown first character gives NoText.
const std::u16string& TokensStartingWith(char16_t C) {
    auto it = CandidatesByFirstChar.find(C);
    return it == CandidatesByFirstChar.end() ? NoText : it->second;
}
