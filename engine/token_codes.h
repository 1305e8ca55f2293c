// Token codes of the formula language. Codes are stored in token strings (DispType, ExecType)
// and in change-tracking sets, so they never change. Names that occur twice in the keyword
// table (P, log) have one constant per token.
#pragma once

namespace tk {

// Code 1 sits below the space, so StrTrim drops blank tokens too; DropTrailingBlanks and CheckEnd
// skip them explicitly.
inline constexpr char16_t Blank = 1;
// RemoveBrackets deletes this code together with both parentheses when a compiled string is
// flattened.
inline constexpr char16_t Comma = 2; // the list separator, written with ListSep
inline constexpr char16_t Error = 3;
inline constexpr char16_t intrF = 4;
inline constexpr char16_t Intgr = 5;
inline constexpr char16_t cof = 6;
inline constexpr char16_t Product = 7;
inline constexpr char16_t Send = 8;
inline constexpr char16_t TrueValue = 9;   // "True"
inline constexpr char16_t FalseValue = 10; // "False"
inline constexpr char16_t caseF = 11;
inline constexpr char16_t caseno = 12;
inline constexpr char16_t execno = 13;
inline constexpr char16_t Factorial = 14; // "!"
inline constexpr char16_t Degree = 15;    // "°"
inline constexpr char16_t DotX = 16;      // ".x"
inline constexpr char16_t DotY = 17;      // ".y"
inline constexpr char16_t DotR = 18;      // ".r"
inline constexpr char16_t mousePos = 19;
inline constexpr char16_t LbuttonUp = 20;
inline constexpr char16_t centerPos = 21;
// And and Or are precedence levels 4 and 5, converted last; TakeCondition splits a relation where
// they stand at bracket depth 0.
inline constexpr char16_t And = 22;
inline constexpr char16_t Or = 23;
// Ge through Eq form precedence level 3; IsComparison takes the relation tokens other than And and
// Or.
inline constexpr char16_t Ge = 24;
inline constexpr char16_t Le = 25;
inline constexpr char16_t Ne = 26;
inline constexpr char16_t Gt = 27;
inline constexpr char16_t Lt = 28;
inline constexpr char16_t Eq = 29;
// Plus and Minus share level 2, converted after Cross, Dot, Slash and Mod.
inline constexpr char16_t Plus = 30;
inline constexpr char16_t Minus = 31;
inline constexpr char16_t Cross = 32; // "×"
// CompileEquation joins the differences of a relation's conditions with this code.
inline constexpr char16_t Dot = 33;   // "·", the multiplication of typed "*"
inline constexpr char16_t Slash = 34;
// Caret and Percent form level 0, converted first, so they bind tightest.
inline constexpr char16_t Caret = 35;
inline constexpr char16_t Mod = 36;
inline constexpr char16_t Percent = 37; // power with exchanged operands
inline constexpr char16_t arg = 38;
inline constexpr char16_t det = 39;
inline constexpr char16_t rot = 40;
inline constexpr char16_t mid = 41;
inline constexpr char16_t max = 42;
inline constexpr char16_t min = 43;
inline constexpr char16_t polygon = 44;
inline constexpr char16_t Case = 45;
inline constexpr char16_t len = 46;
inline constexpr char16_t path = 47;
inline constexpr char16_t solut4 = 48;
inline constexpr char16_t projz = 49;
inline constexpr char16_t proj = 50;
inline constexpr char16_t bezier = 51;
inline constexpr char16_t rgb = 52;
inline constexpr char16_t hsl = 53;
inline constexpr char16_t intr = 54;
inline constexpr char16_t perpL = 55;
inline constexpr char16_t perp = 56;
inline constexpr char16_t Ccentr = 57;
inline constexpr char16_t Icentr = 58;
inline constexpr char16_t Hcentr = 59;
inline constexpr char16_t Gcentr = 60;
inline constexpr char16_t Ecentr = 61;
inline constexpr char16_t Crad = 62;
inline constexpr char16_t Irad = 63;
inline constexpr char16_t Ptan = 64;
inline constexpr char16_t nCr = 65;
inline constexpr char16_t nPr = 66;
inline constexpr char16_t P2 = 67; // two-argument P(i, m): point i, part m
inline constexpr char16_t ZZZZZ = 68;
// CompileConstantList appends this code after the numbers when Count is greater than 1.
inline constexpr char16_t CPS = 69;
inline constexpr char16_t VEC = 70;
inline constexpr char16_t NORM = 71;
inline constexpr char16_t Beta = 72;
inline constexpr char16_t gcd = 73;
inline constexpr char16_t lcm = 74;
inline constexpr char16_t CellsP = 75;
inline constexpr char16_t Cells = 76;
inline constexpr char16_t Asin = 77;
inline constexpr char16_t Acos = 78;
inline constexpr char16_t Atan = 79;
inline constexpr char16_t arcsin = 80;
inline constexpr char16_t arccos = 81;
inline constexpr char16_t arctan = 82;
inline constexpr char16_t Not = 83;
inline constexpr char16_t cosh = 84;
inline constexpr char16_t sinh = 85;
inline constexpr char16_t tanh = 86;
inline constexpr char16_t conj = 87;
inline constexpr char16_t sin = 88;
inline constexpr char16_t cos = 89;
inline constexpr char16_t tan = 90;
inline constexpr char16_t Sqrt = 91;
inline constexpr char16_t Cbrt = 92;
inline constexpr char16_t log = 93; // one-argument log
inline constexpr char16_t ln = 94;
// CompileConstantList moves each of these behind the token after it, so "_ 5" becomes "5 _".
inline constexpr char16_t UMinus = 95; // "_", negation
inline constexpr char16_t exp = 96;
inline constexpr char16_t abs = 97;
inline constexpr char16_t Int = 98;
inline constexpr char16_t round = 99;
inline constexpr char16_t frc = 100;
inline constexpr char16_t sign = 101;
inline constexpr char16_t unit = 102;
inline constexpr char16_t rnd = 103;
inline constexpr char16_t Gamma = 104;
// CheckBinderParameters accepts stepsize only as stepsize(v), with v being x, y or a parameter.
inline constexpr char16_t stepsize = 105;
inline constexpr char16_t areaS = 106;
inline constexpr char16_t areasize = 107;
inline constexpr char16_t area = 108;
inline constexpr char16_t roll = 109;
inline constexpr char16_t Pressed = 110;
inline constexpr char16_t AverageC = 111;
inline constexpr char16_t CountC = 112;
inline constexpr char16_t SumC = 113;
inline constexpr char16_t StdvC = 114;
inline constexpr char16_t MaxC = 115;
inline constexpr char16_t MinC = 116;
inline constexpr char16_t CorrelC = 117;
inline constexpr char16_t QrtlC = 118;
inline constexpr char16_t LogBase = 119; // two-argument log(b, x)
// Sum, Product and Intgr are checked as binders of the form Sum(v, ...).
inline constexpr char16_t Sum = 120;
inline constexpr char16_t solv = 121;
inline constexpr char16_t sol = 122;
// The twenty codes from 123 to 142.
inline constexpr char16_t y1 = 123; // y1..y20 are 123..142
inline constexpr char16_t y20 = 142;
inline constexpr char16_t w = 143;
inline constexpr char16_t z = 144;
// x and y are the only variables besides the parameters that CheckBinderParameters accepts as
// bound variables.
inline constexpr char16_t x = 145;
inline constexpr char16_t y = 146;
// 147 to 160 inclusive is fourteen codes, with a first and k last.
inline constexpr char16_t a = 147;     // the 14 parameters a..k are 147..160
// Theta lies inside the parameter range, one below k.
inline constexpr char16_t Theta = 159; // "@"
inline constexpr char16_t k = 160;
inline constexpr char16_t Pi = 161;
inline constexpr char16_t e = 162;
inline constexpr char16_t r = 163;
inline constexpr char16_t SZERO = 164;
inline constexpr char16_t i = 165;
inline constexpr char16_t j = 166;
inline constexpr char16_t l = 167;
inline constexpr char16_t DPrime = 168; // "''"
inline constexpr char16_t Prime = 169;  // "'"
inline constexpr char16_t f1 = 170;
inline constexpr char16_t f5 = 174;
inline constexpr char16_t f = 175;
inline constexpr char16_t g = 176;
inline constexpr char16_t h = 177;
inline constexpr char16_t F1 = 178;
inline constexpr char16_t F = 183;
inline constexpr char16_t G = 184;
inline constexpr char16_t H = 185;
// CheckReferences inlines these codes with their relation's text, and CompileAllEquations follows
// them to set the compile order.
inline constexpr char16_t C1 = 186; // C1..C9 are 186..194
inline constexpr char16_t C9 = 194;
// 195 to 216 inclusive is twenty-two point codes.
inline constexpr char16_t PointP = 195; // the points P..O are 195..216
inline constexpr char16_t PointO = 216;
inline constexpr char16_t X = 217;
inline constexpr char16_t Y = 218;
inline constexpr char16_t LParen = 219;
inline constexpr char16_t RParen = 220;
inline constexpr char16_t LBracket = 221;
inline constexpr char16_t RBracket = 222;
inline constexpr char16_t DecimalPoint = 223; // written with DecimalSep
inline constexpr char16_t Colon = 224;
// CompileEquation refuses to compile a relation whose display text contains this code.
inline constexpr char16_t ErrorCode = 225; // "error": the rest of a lexed string is raw text
// The digit codes coincide with SlotCode(0) to SlotCode(9); TrailingRelationToken looks for
// SlotCode(1), code 227.
inline constexpr char16_t Digit0 = 226;    // "0".."9" are 226..235
inline constexpr char16_t Digit9 = 235;

// Constant slots -1..50 of a compiled formula: slot s has code 226 + s.
inline constexpr int FirstSlot = -1;
// Slot 50 has code 276, the highest stored code, well below the markup codes.
inline constexpr int LastSlot = 50;
// SlotCode(-1) is 225, the same value as ErrorCode; slot 4 is 230.
inline constexpr char16_t SlotCode(int s) {
    return static_cast<char16_t>(226 + s);
}
// The inverse of SlotCode: code 230 gives slot 4.
inline constexpr int SlotOfCode(char16_t c) {
    return static_cast<int>(c) - 226;
}

// Layout markup of the typesetter's drawing text; never stored.
inline constexpr char16_t VectorEnd = 946;
// The markup codes lie above every stored code, whose highest is 276.
inline constexpr char16_t VectorStart = 947;
inline constexpr char16_t GroupStart = 948;
inline constexpr char16_t GroupEnd = 949;
inline constexpr char16_t DenominatorEnd = 950;
inline constexpr char16_t DenominatorStart = 951;
inline constexpr char16_t NumeratorEnd = 952;
inline constexpr char16_t NumeratorStart = 953;
inline constexpr char16_t RadicalEnd = 954;
inline constexpr char16_t ExponentEnd = 955;
inline constexpr char16_t JuxtapositionMark = 999;

} // namespace tk
