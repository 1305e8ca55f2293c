/*
 * Builds the keypad's key table and applies a pressed key to the edit line. KeypadKeyTable
 * converts the fixed rows below, then generates the keys that depend on the separators, the
 * parameters, points, user functions and geometry functions, passing every hint through
 * LocaliseHint. The captions, texts and hints therefore reflect ListSep and DecimalSep as they
 * were when the table was built. FindKeypadKey looks a key up in such a table by control name, and
 * PressKeypadKey picks the insertion by the key's KeyInsert kind.
 */
#include "dialogs/keypad_keys.h"

#include "core/start_globals.h"

// Each tag is the argument count of the template inserted by name. For example, "intr" with tag 4
// inserts "intr(,,,)" with ListSep ",", and the caret lands just after "(".
const GeometryKey GeometryKeys[15] = {
    {"Ccentr", "外心", "SbCcentr", 3, "外心：Ccentr(A,B,C)"},
    {"Crad", "外径", "SBCrad", 3, "外径：Crad(A,B,C)"},
    {"Icentr", "内心", "sbIcentr", 3, "内心：Icentr(A,B,C)"},
    {"Irad", "内径", "SBIrad", 3, "内径：Irad(A,B,C)"},
    {"Hcentr", "垂心", "SBHcentr", 3, "垂心：Hcentr(A,B,C)"},
    {"Gcentr", "重心", "SBGcentr", 3, "重心：Gcentr(A,B,C)"},
    {"intr", "交点", "SBIntr", 4,
     "直線AB,CD：intr(A,B,C,D)，直線ABと円C,r：intr(A,B,C,ｒ)，円C,r1,D,r2：intr(C,r1,D,r2)"},
    {"rot", "回転", "SBrot", 2,
     "角xの回転：rot(P,x)，90度回転：rot(P)，Aを中心に角xの回転：rot(P,A,x)"},
    {"mid", "分点", "SBMid", 2, "中点：mid(A,B)，分点：mid(A,B,m,n)"},
    {"Ptan", "接点", "sbVcos", 3,
     "点Pから円C,rへの接点：Ptan(P,C,r),Ptan(P,C,-r) ，原点からの接点：Ptan(C,r)"},
    {"perp", "垂足", "SBPrep", 3,
     "点Aから直線BCへの垂線の足：perp(A,B,C) ，原点からBCへの垂線の足：perp(B,C)"},
    {"perpL", "垂長", "sbperL", 3,
     "点Aから直線BCまでの距離：perpL(A,B,C) ，原点からBCへ距離：perpL(B,C)"},
    {"Ecentr", "傍心", "sbEcentr", 3, "傍心：Ecentr(A,B,C)"},
    {"polygon", "多角形", "sbPolygon", 4, "多角形の辺上の点：polygon(t,P1,P2,...,Pn)"},
    {"areaS", "面積", "sbAreaS", 3, "多角形の符号付き面積： areaS(P1,P2,P3,...,Pn)"},
};

namespace {

// A key whose caption, text and hint are fixed UTF-8 literals; KeypadKeyTable turns each one into
// a KeypadKey.
struct Row {
    const char* name;
    const char* caption;
    const char* text;
    KeyInsert insert;
    // For CaretBack, how far the caret moves back; for Template, the argument count. For example,
    // "()" with tag 1 leaves the caret between the brackets.
    int tag;
    const char* hint;
};

// Short aliases for the insertion kinds, used in the rows below.
constexpr KeyInsert T = KeyInsert::Text;
constexpr KeyInsert B = KeyInsert::CaretBack;
constexpr KeyInsert F = KeyInsert::Template;

// Keys whose caption or text do not depend on the separators.
const Row Rows[] = {
    {"SpeedButton131", "0", "0", T, 0, ""},
    {"SpeedButton126", "1", "1", T, 0, ""},
    {"SpeedButton127", "2", "2", T, 0, ""},
    {"SpeedButton128", "3", "3", T, 0, ""},
    {"SpeedButton121", "4", "4", T, 0, ""},
    {"SpeedButton122", "5", "5", T, 0, ""},
    {"SpeedButton123", "6", "6", T, 0, ""},
    {"SpeedButton116", "7", "7", T, 0, ""},
    {"SpeedButton117", "8", "8", T, 0, ""},
    {"SpeedButton118", "9", "9", T, 0, ""},
    {"SpeedButton129", "+", "+", T, 0, ""},
    {"SpeedButton124", "−", "-", T, 0, ""},
    {"sbMult", "×", "×", T, 0, ""},
    {"SpeedButton114", "/", "/", T, 0, ""},
    {"btnPower", "", "^", T, 0, "実数乗"},
    {"Btnp2", "", "^2 ", T, 0, "２乗"},
    {"btnp3", "", "^3 ", T, 0, "３乗"},
    {"btnP4", "", "^4 ", T, 0, "４乗"},
    {"btnSqrt", "", "Sqrt", T, 0, "平方根"},
    {"btnCbrt", "", "Cbrt", T, 0, "立方根"},
    {"SpeedButton111", "(", "()", B, 1, ""},
    {"SpeedButton112", ")", ")", T, 0, ""},
    {"sbAbs0", "[", "[]", B, 1, "絶対値"},
    {"sbabs2", "[", "[]", B, 1, "ベクトルの長さ：[P] , [PQ] , [Q-P]"},
    {"sbAbs1", "]", "]", T, 0, "絶対値"},
    {"sbabs3", "]", "]", T, 0, "ベクトルの長さ：[P] , [PQ] , [Q-P]"},
    {"BtnX", "x", "x", T, 0, "変数"},
    {"BtnY", "y", "y", T, 0, "変数"},
    {"BtnR", "r", "r", T, 0, "変数．関係式や定義関数では原点からの距離"},
    {"SpeedButton133", "π", "Pi", T, 0, ""},
    {"SpeedButton134", "e", "e", T, 0, ""},
    {"sbtheta", "θ", "@", T, 0, "パラメータ．関係式や定義関数では偏角"},
    {"btnSpace", "", " ", T, 0, "空白"},
    {"btnLx", "X", "X", T, 0, "点(x,y)"},
    {"sb_x", ".x", ".x", T, 0, "x成分"},
    {"sb_y", ".y", ".y", T, 0, "y成分"},
    {"sb_r", ".r", ".r", T, 0, "半径"},
    {"sbsin", "sin", "sin", T, 0, "ex: sin 2x , sin(x+Pi) "},
    {"sbcos", "cos", "cos", T, 0, "ex: cos 2x , cos(x+Pi)"},
    {"sbtan", "tan", "tan", T, 0, "ex: tan 2x , tan(x+Pi)"},
    {"sbAsin", "asin", "asin", T, 0, "arcsin"},
    {"snAcos", "acos", "acos", T, 0, "arccos"},
    {"sbAtan", "atan", "atan", T, 0, "arctan"},
    {"sbExp", "exp", "exp", T, 0, "exponential"},
    {"SBLog", "log", "log", T, 0, ""},
    {"sbsinh", "sinh", "sinh", T, 0, "hyperbolic sine"},
    {"sbcosh", "cosh", "cosh", T, 0, "hyperbolic cosine"},
    {"sbtanh", "tanh", "tanh", T, 0, "hyperbolic tangent"},
    {"sbDegree", "°", "°", T, 0, "度数→弧度：例 45°"},
    {"sbAnd", "and", "and", T, 0, "論理積,領域の共通部分"},
    {"sbOr", "or", "or", T, 0, "論理和"},
    {"sbEqual", "=", "=", T, 0, ""},
    {"SpeedButton100", "<", "<", T, 0, ""},
    {"SpeedButton99", ">", ">", T, 0, ""},
    {"sbElarger", "≥", ">=", T, 0, ""},
    {"sbEsmaller", "≤", "<=", T, 0, ""},
    {"sbcase", "case", "case", F, 3, "case(条件1,式1,...,条件n,式n(,その他))"},
    {"sbfact", "!", "!", T, 0, "階乗 ： 3 ! など"},
    {"sbmode", "mod", "mod", T, 0, "x mod y ：整数剰余"},
    {"sbmin", "min", "min", F, 2, "最小値：min(x1,x2,...,...)"},
    {"sbmax", "max", "max", F, 2, "最大値：max(x1,x2,...,...)"},
    {"sbcomb", "nCr", "nCr", F, 2, "組合せ： nCr(6,2)=15"},
    {"sbnPr", "nPr", "nPr", F, 2, ""},
    {"sbdet", "det", "det", F, 2, "行列式:det(P1,P2)，det(x1,y1,x2,y2)"},
    {"sbGCM", "gcd", "gcd", F, 2, "最大公約数：例 gcd(6,9)=3"},
    {"sbLCM", "lcm", "lcm", F, 2, "最小公倍数：例 lcm(6,9)=18"},
    {"sbCell", "Cells", "Cells", F, 2, "セルの値：Cells(行，列)"},
    {"sbCorrelC", "CorrelC", "CorrelC", F, 2, "列データの相関係数：CorrelC(列1,列2)"},
    {"sbQrtlC", "QrtlC", "QrtlC", F, 2,
     "列データの四分位数：QrtlC(列,番号) ,例:QrtlC(2,1) 第2列の第1四分位数"},
    {"SBsol", "solv", "solv", F, 2,
     "4次以下の方程式の解： sol(xの方程式, 番号) , 例：sol(x^2=4,1)=-2,sol(x^2=4,2)=2"},
    {"sbint", "int", "int", F, 1, "整数部分：int(3.2)=3 , int(-3.2)=-4"},
    {"SBarg", "arg", "arg", F, 1, "偏角：arg(P),arg(x,y)，角度：arg(A,B,C)"},
    {"sbroll", "roll", "roll", F, 1, "roll(t) = (cos t,sin t)"},
    {"sbconjugate", "conj", "conj", F, 1, "共役複素数 : conj(P)"},
    {"sbunit", "unit", "unit", F, 1, "単位ベクトル：unit(P)=P/norm(P)"},
    {"sbrnd", "rnd", "rnd", F, 1, "乱数：rnd(1)=0と1の間の実数乱数，rnd(n)=0～n-1の整数乱数"},
    {"sbround", "round", "round", F, 1, "四捨五入"},
    {"sbfrac", "frc", "frc", F, 1, "小数部分：frc(3.2)=0.2 , frc(-3.2)=0.8"},
    {"sbabs", "abs", "abs", F, 1, "絶対値：abs(x)"},
    {"sbsign", "sign", "sign", F, 1, "符号：sign(3)=1 , sign(-2)=-1 , sign(0)=0"},
    {"sbcountC", "CountC", "CountC", F, 1, "列データの個数：CountC(列)"},
    {"sbaverageC", "AverageC", "AverageC", F, 1, "列データの平均値：AverageC(列)"},
    {"sbsumC", "SumC", "SumC", F, 1, "列データの合計：SumC(列)"},
    {"sbstdvC", "StdvC", "StdvC", F, 1, "列データの標準偏差：StdvC(列)"},
    {"sbmaxC", "MaxC", "MaxC", F, 1, "列データの最大値：MaxC(列)"},
    {"sbminC", "MinC", "MinC", F, 1, "列データの最小値：MinC(列)"},
    {"sbpath", "path", "path", F, 3, "点列を通るn次関数：path(x,P1,P2,...)"},
    {"sbproj", "proj", "proj", F, 6,
     "射影変換：proj(x,y,z,平角,立角,視点の距離), 平行投影：proj(x,y,z,平角,立角)"},
    {"sbSum", "Σ", "Sum", F, 4, "Σ：Sum（変数，初値，終値，式） ，例：Sum(k,1,n,k^2)"},
    {"SBProduct", "Π", "Product", F, 4,
     "Π：Product（変数，初値，終値，式） ，例：Product(k,1,n,k^2)"},
    {"SBIntegral", "∫", "Intgr", F, 4, "∫：Intgr（変数，下限，上限，式） ただし上下限は定数"},
    {"sbGamma", "Γ", "Gamma", F, 1, "ガンマ関数 : Gamma(x)"},
    {"sbBeta", "Β", "Beta", F, 2, "ベータ関数 : Beta(x,y)"},
    {"sbIproduct", "·", "*", T, 0, "内積：P･Q"},
};

// All eight get a user-function key; only the first four also get derivative, second-derivative
// and integral keys.
const char* const UserFunctions[8] = {"f", "g", "h", "f1", "f2", "f3", "f4", "f5"};
// Thirteen names, given the keys sbp1..sbp13 in this order.
const char* const Parameters[13] = {"a", "b", "c", "d", "m", "n", "p",
                                    "q", "s", "t", "u", "v", "k"};

} // namespace

// With ListSep "," the hint is returned unchanged and unmarked. Otherwise each character is mapped
// in one pass, so a "." that becomes a DecimalSep of "," is not turned into ListSep afterwards.
// With ListSep ";" and DecimalSep ",", "frc(3.2)=0.2" becomes "|frc(3,2)=0,2".
QString LocaliseHint(const QString& Hint) {
    // An empty hint stays empty instead of becoming a lone "|".
    if (ListSep == QChar(',') || Hint.isEmpty()) return Hint;
    QString out = QStringLiteral("|");
    for (QChar c : Hint) out += c == QChar(',') ? ListSep : c == QChar('.') ? DecimalSep : c;
    return out;
}

// Only LogMode 2 names the key the natural logarithm; every other value names it the common
// logarithm.
QString LogKeyHint(int LogMode) {
    return LogMode == 2 ? QStringLiteral("自然対数") : QStringLiteral("常用対数");
}

// Keys are added in this order: fixed rows, separators, two-argument log, parameters, points, user
// functions and their derivatives and integrals, then geometry.
std::vector<KeypadKey> KeypadKeyTable() {
    std::vector<KeypadKey> keys;
    auto add = [&](const QString& name, const QString& caption, const QString& text,
                   KeyInsert insert, int tag, const QString& hint) {
        keys.push_back({name, caption, text, insert, tag, LocaliseHint(hint)});
    };
    for (const Row& r : Rows)
        add(QString::fromUtf8(r.name), QString::fromUtf8(r.caption), QString::fromUtf8(r.text),
            r.insert, r.tag, QString::fromUtf8(r.hint));
    // The separator keys take both caption and inserted text from the current separators, so they
    // insert whatever the option sets.
    add(QStringLiteral("SbPeriod"), DecimalSep, DecimalSep, T, 0, QStringLiteral("小数点"));
    add(QStringLiteral("SbComma"), ListSep, ListSep, T, 0, QString());
    // With ListSep "," this is "log( , )". CaretBack strips the blanks to insert "log(,)", and tag
    // 2 puts the caret after "(" so the base is typed first. The caption keeps the blanks.
    const QString log2 = QStringLiteral("log( ") + ListSep + QStringLiteral(" )");
    add(QStringLiteral("sbLog2"), log2, log2, B, 2, QStringLiteral("(底,真数)"));
    for (int i = 0; i < 13; ++i) {
        const QString p = QString::fromLatin1(Parameters[i]);
        add(QStringLiteral("sbp%1").arg(i + 1), p, p, T, 0, QStringLiteral("パラメータ"));
    }
    // Point keys A..V become snpnt1..snpnt22. "O", the 15th, gets the origin hint; every other
    // point gets the coordinate hint.
    for (int i = 0; i < 22; ++i) {
        const QString p(QChar('A' + i));
        add(QStringLiteral("snpnt%1").arg(i + 1), p, p, T, 0,
            p == QStringLiteral("O") ? QStringLiteral("原点") : QStringLiteral("点（の座標）"));
    }
    for (int i = 0; i < 8; ++i) {
        const QString f = QString::fromLatin1(UserFunctions[i]);
        add(QStringLiteral("sbf%1").arg(i + 1), f, f, F, 1, QStringLiteral("ユーザー関数"));
    }
    // For f the keys insert templates named f', f'' and F, each with one argument.
    for (int i = 0; i < 4; ++i) {
        const QString f = QString::fromLatin1(UserFunctions[i]);
        add(QStringLiteral("sbfd%1").arg(i + 1), f + u'\'', f + u'\'', F, 1,
            QStringLiteral("導関数"));
        add(QStringLiteral("sbfdd%1").arg(i + 1), f + QStringLiteral("''"),
            f + QStringLiteral("''"), F, 1, QStringLiteral("２次導関数"));
        add(QStringLiteral("sbfi%1").arg(i + 1), f.toUpper(), f.toUpper(), F, 1,
            QStringLiteral("不定積分"));
    }
    // The name field is the inserted template, the key field the control name, and the caption
    // what the key shows.
    for (const GeometryKey& g : GeometryKeys)
        add(QString::fromLatin1(g.key), QString::fromUtf8(g.caption), QString::fromLatin1(g.name),
            F, g.tag, QString::fromUtf8(g.hint));
    return keys;
}

// Returns the first key with that name. The pointer points into Keys, so it is valid only while
// that vector lives unchanged.
const KeypadKey* FindKeypadKey(const std::vector<KeypadKey>& Keys, const QString& Name) {
    for (const KeypadKey& k : Keys)
        if (k.name == Name) return &k;
    return nullptr;
}

// Visibility depends on the control name alone.
bool KeypadKeyVisible(const QString& Name, bool ComplexMode) {
    if (Name == QStringLiteral("sbconjugate")) return ComplexMode;
    if (Name == QStringLiteral("sbIproduct") || Name == QStringLiteral("sbdet"))
        return !ComplexMode;
    return true;
}

// A label takes precedence over the identity.
QString SendKeyCaption(bool HasLabel, int Identity) {
    if (HasLabel) return QStringLiteral("定義終了");
    return Identity == -5 ? QStringLiteral("挿入") : QStringLiteral("閉じる");
}

// The tag means a caret step for CaretBack and an argument count for Template; Text ignores it.
void PressKeypadKey(KeypadLine& L, const KeypadKey& Key) {
    switch (Key.insert) {
    case KeyInsert::Text: InsertKeypadText(L, Key.text); break;
    case KeyInsert::CaretBack: InsertWithCaretBack(L, Key.text, Key.tag); break;
    case KeyInsert::Template: InsertFunctionTemplate(L, Key.text, Key.tag); break;
    }
}
