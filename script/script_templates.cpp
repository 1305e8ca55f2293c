/*
 * Builds the captions of the script template menu and turns a chosen caption into the text
 * inserted into a script. Captions come from patterns whose "*" marks FormatMenuTemplate fills
 * with "<name>" placeholders, and ScriptTemplateGroups gathers them into groups.
 * TemplateInsertText then strips this decoration back off: it drops the first "&" and any ":"
 * explanation, blanks out the placeholders and turns each "/" into a line break. It also leaves
 * room after For, If and then for the user to type.
 */
#include "script/script_templates.h"

#include "core/text_utils.h"

namespace {

QString Fill(const char* Pattern, std::initializer_list<const char*> Args) {
    QStringList args;
    for (const char* a : Args) args << QString::fromUtf8(a);
    return FormatMenuTemplate(QString::fromUtf8(Pattern), args);
}

QStringList Fixed(std::initializer_list<const char*> Captions) {
    QStringList out;
    for (const char* c : Captions) out << QString::fromUtf8(c);
    return out;
}

// Deletes S's first occurrence of What; false when there is none.
bool RemoveFirst(QString& S, const QString& What) {
    const qsizetype at = S.indexOf(What);
    if (at < 0) return false;
    S.remove(at, What.size());
    return true;
}

void InsertAfterFirst(QString& S, const QString& What, const QString& Text) {
    const qsizetype at = S.indexOf(What);
    if (at >= 0) S.insert(at + What.size(), Text);
}

} // namespace

// Stars are filled from left to right, and each search starts after the field just inserted, so a
// "*" inside an argument is never replaced. Surplus arguments are ignored and surplus stars stay.
// For example, "Inc(*,*)" with arguments A and B becomes "Inc(<A>,<B>)", which then passes through
// CommaToListSeparator.
QString FormatMenuTemplate(const QString& Pattern, const QStringList& Args) {
    QString s = Pattern;
    qsizetype from = 0;
    for (const QString& a : Args) {
        const qsizetype star = s.indexOf(u'*', from);
        if (star < 0) break;
        const QString field = u'<' + a + u'>';
        s.replace(star, 1, field);
        from = star + field.size();
    }
    return CommaToListSeparator(s);
}

QString TemplateInsertText(const QString& Caption) {
    QString s = Caption;
    RemoveFirst(s, QStringLiteral("&"));
    // An explanation follows a ":"; the ":" of ":=" belongs to the statement.
    for (qsizetype at = s.indexOf(u':'); at >= 0; at = s.indexOf(u':', at + 1)) {
        // The "area" caption ends in ":0:...", so its text is cut at that first ":". The ":" of "*
        // := *" is skipped, so "<A> := <B>" stays whole.
        if (at + 1 < s.size() && s[at + 1] == u'=') continue;
        s.truncate(at);
        break;
    }
    // Each "<...>" field becomes one blank, and a "<" with no ">" cuts off the rest. The search
    // restarts at the front each time, which still ends because the blank holds no "<". For
    // example, "Inc(<A>,<B>)" becomes "Inc( , )".
    for (qsizetype open = s.indexOf(u'<'); open >= 0; open = s.indexOf(u'<')) {
        const qsizetype close = s.indexOf(u'>', open);
        if (close < 0) {
            s.truncate(open);
            break;
        }
        s.replace(open, close - open + 1, QStringLiteral(" "));
    }
    int delta = 0;
    // Placeholders next to blanks, as in "<A> := <B>", leave double blanks, which are reduced
    // here.
    ReplaceAllStr(QStringLiteral("  "), QStringLiteral(" "), s, delta);
    // A "/" marks a line break: it and one blank after it give way to an empty line, so "If then /
    // endif" becomes "If then ", two newlines and "endif". A "//" ends the loop, so the comment
    // template keeps its slashes, and any "/" after it stays as well.
    for (qsizetype slash = s.indexOf(u'/'); slash >= 0; slash = s.indexOf(u'/')) {
        if (slash + 1 < s.size() && s[slash + 1] == u'/') break;
        s.remove(slash, 1);
        if (slash < s.size() && s[slash] == u' ') s.remove(slash, 1);
        s.insert(slash, QStringLiteral("\n\n"));
    }
    // Only the first match of each word gets the gap, case-sensitively: "For / next" ends as "For
    // :=   to    step " followed by its blank line and "next".
    InsertAfterFirst(s, QStringLiteral("For"), QStringLiteral("   :=   to    step"));
    InsertAfterFirst(s, QStringLiteral("If"), QStringLiteral(" "));
    InsertAfterFirst(s, QStringLiteral("then"), QStringLiteral(" "));
    return s + u'\n';
}

QString KeypadTemplateCaption() {
    return QStringLiteral("[関数電卓]");
}

// The third member of each group holds nested groups; only the display group uses it, for its axis
// and mesh captions. The SetAreaSize pattern has its placeholders written out and no stars, so
// Fill changes it only through CommaToListSeparator.
std::vector<TTemplateGroup> ScriptTemplateGroups() {
    const auto figure = {"図形名"};
    const auto prmExpr = {"パラメータ", "式"};
    const auto figColour = {"図形名", "色"};
    const auto play = {"パラメータ", "開始時", "終了時", "式"};
    const auto cell = {"行", "列", "式"};
    const auto column = {"列"};
    std::vector<TTemplateGroup> g;
    g.push_back({QStringLiteral("代入文"),
                 {Fill("* := *", prmExpr), Fill("* := *", {"図形名", "式"}),
                  Fill("Inc(*,*)", prmExpr), Fill("Dec(*,*)", prmExpr),
                  Fill("SetStepSize(*,*)", prmExpr)},
                 {}});
    g.push_back({QStringLiteral("条件文"),
                 Fixed({"If then", "If then / endif", "If then else", "If then / else / endif"}),
                 {}});
    g.push_back({QStringLiteral("繰り返し"), Fixed({"For / next", "While / wend"}), {}});
    g.push_back({QStringLiteral("計算と描画"),
                 Fixed({"Draw", "OverDraw", "Calc", "Refresh", "RefreshSticker"}),
                 {}});
    g.push_back({QStringLiteral("残像"),
                 QStringList{QStringLiteral("ClrAImg"), QStringLiteral("ClrAImgData"),
                             Fill("ClrAImg(*)", figure), Fill("ClrAImgData(*)", figure)} +
                     Fixed({"SetAImg", "AImgOn", "AImgOff"}),
                 {}});
    g.push_back({QStringLiteral("表示と色"),
                 {Fill("ShowObj(*)", figure), Fill("HideObj(*)", figure),
                  Fill("ShowToggleObj(*)", figure), Fill("SetColor(*,*)", figColour),
                  Fill("SetLineColor(*,*)", figColour), Fill("SetInsideColor(*,*)", figColour)},
                 {{QStringLiteral("目盛/軸表示"),
                   Fixed({"ShowAxes", "HideAxes", "ShowToggleAxes", "ShowMesh", "HideMesh",
                          "ShowtoggleMesh"}),
                   {}}}});
    g.push_back({QStringLiteral("実行"),
                 {Fill("on * change", {"要素"}), QStringLiteral("OnMouseUp"),
                  Fill("Call(*,*,*,*,*)", {"サブスクリプト名", "引数", "引数", "引数", "引数"}),
                  Fill("Settime(*) / wait", {"ミリ秒"}), Fill("Wait(*)", {"ミリ秒"}),
                  QStringLiteral("Pause"), Fill("Pause(*)", {"メッセージ"}), QStringLiteral("End")},
                 {}});
    g.push_back({QStringLiteral("音"),
                 {Fill("Play(*,*,*,*)", play), Fill("PlayAfter(*,*,*,*)", play),
                  QStringLiteral("Play"), Fill("PlaySync(*,*,*,*)", play),
                  Fill("SetSampleRate(*)", {"サンプリングレート"})},
                 {}});
    g.push_back({QStringLiteral("テーブル"),
                 {QStringLiteral("ClrAllCells"), Fill("Cells(*,*) := *", cell),
                  Fill("CellsP(*,*) := *", cell), Fill("ClrColumn(*)", column),
                  Fill("SortColumn(*)", column), Fill("SortDesColumn(*)", column),
                  Fill("TrimColumn(*)", column), Fill("TrimColumns(*,*)", {"列", "列"})},
                 {}});
    g.push_back({QStringLiteral("領域 他"),
                 {Fill("// *", {"注釈文"}), QStringLiteral("HideScript"),
                  Fill("SetArea(*,*,*,*)", {"左", "上", "右", "下"}),
                  Fill("SetAreaSize(<width>,<height>)", {}),
                  Fill("SetCenterpos(*,*)", {"中央の座標-X", "中央の座標-Y"}),
                  Fill("Zoom(*)", {"倍率"})},
                 {}});
    g.push_back({QStringLiteral("関数"),
                 {KeypadTemplateCaption(), Fill("stepsize(*)", {"パラメータ"}),
                  Fill("area(*)", {"0,1,2,3"}) + QStringLiteral(":0:左,1:下,2:右,3:上"),
                  Fill("areasize(*)", {"0,1"}), QStringLiteral("centerPos :中央の座標"),
                  Fill("rgb(*,*,*)", {"Red", "Green", "Blue"}),
                  Fill("hsl(*,*,*)", {"色相", "彩度", "明度"}),
                  QStringLiteral("mousePos :マウス位置"), QStringLiteral("LbuttonUp :左ボタンの状態"),
                  QStringLiteral("Pressed(<virtual key code>)"), Fill("rnd(*)", {"整数"})},
                 {}});
    return g;
}
