/*
 * Classifies a script source line by trying a fixed keyword table in order and returning the kind
 * of the first row that matches. A leading "#" and the blanks after it are stripped. Such a line
 * falls back to SyntaxError when nothing matches, and a line without "#" falls back to Nothing. A
 * ":=" anywhere makes an assignment, but only after the whole table has failed. Keywords match
 * without regard to case, and a trailing "//" comment is cut off only for whole-word keywords.
 */
#include "script/macro_line_kind.h"

#include <QStringView>

namespace {

struct TMacroKeyword {
    // Compared as a prefix of the line, ignoring case.
    const char16_t* word;
    // The word must stand alone: a blank, the end of the line or a "//" comment follows it.
    bool wholeWord;
    // A second word the line must also hold somewhere (ignoring case); null when none.
    const char16_t* alsoContains;
    // The mk code returned when the row matches.
    int kind;
};

// Tried in this order: a longer keyword stands before a shorter one it begins with.
constexpr TMacroKeyword Keywords[] = {
    {u"HideScript", false, nullptr, mk::HideScript},
    {u"//", false, nullptr, mk::Comment},
    {u"For", true, u" to ", mk::For},
    {u"While", true, nullptr, mk::While},
    {u"If", true, u"Then", mk::If},
    {u"Endif", true, nullptr, mk::Endif},
    {u"Else", true, nullptr, mk::Else},
    {u"---", false, nullptr, mk::Dashes},
    {u"End", true, nullptr, mk::End},
    {u"Inc(", false, nullptr, mk::Inc},
    {u"Dec(", false, nullptr, mk::Dec},
    {u"Wait(", false, nullptr, mk::WaitFor},
    {u"Wait", false, nullptr, mk::Wait},
    {u"SetTime(", false, nullptr, mk::SetTime},
    {u"ClrAImg(", false, nullptr, mk::ClrAImg},
    {u"ClrAImg", true, nullptr, mk::ClrAImgAll},
    {u"SetAImg", true, nullptr, mk::SetAImg},
    {u"ClrAImgData(", false, nullptr, mk::ClrAImgData},
    {u"ClrAImgData", true, nullptr, mk::ClrAImgDataAll},
    {u"AimgOn", true, nullptr, mk::AimgOn},
    {u"AimgOff", true, nullptr, mk::AimgOff},
    {u"Draw", true, nullptr, mk::Draw},
    {u"Calc", true, nullptr, mk::Calc},
    {u"OverDraw", true, nullptr, mk::OverDraw},
    {u"Draw:", true, nullptr, mk::Draw},
    {u"Calc:", true, nullptr, mk::Calc},
    {u"OverDraw:", true, nullptr, mk::OverDraw},
    {u"RefreshSticker", true, nullptr, mk::RefreshSticker},
    {u"RefreshMemo", true, nullptr, mk::RefreshSticker},
    {u"ShowAImg", true, nullptr, mk::Refresh},
    {u"Refresh", true, nullptr, mk::Refresh},
    {u"On", true, u" Change", mk::OnChange},
    {u"OnMouseup", false, nullptr, mk::OnMouseup},
    {u"Wend", true, nullptr, mk::Wend},
    {u"Next", true, nullptr, mk::Next},
    {u"SetAreaSize(", false, nullptr, mk::SetAreaSize},
    {u"SetArea(", false, nullptr, mk::SetArea},
    {u"SetCenterPos(", false, nullptr, mk::SetCenterPos},
    {u"Zoom(", false, nullptr, mk::Zoom},
    {u"Pause", true, nullptr, mk::Pause},
    {u"Pause(", false, nullptr, mk::Pause},
    {u"ShowObj(", false, nullptr, mk::ShowObj},
    {u"HideObj(", false, nullptr, mk::HideObj},
    {u"InvShowObj(", false, nullptr, mk::InvShowObj},
    {u"ShowToggleObj(", false, nullptr, mk::ShowToggleObj},
    {u"ShowAxes", false, nullptr, mk::ShowAxes},
    {u"HideAxes", false, nullptr, mk::HideAxes},
    {u"ShowToggleAxes", false, nullptr, mk::ShowToggleAxes},
    {u"ShowMesh", false, nullptr, mk::ShowMesh},
    {u"HideMesh", false, nullptr, mk::HideMesh},
    {u"ShowToggleMesh", false, nullptr, mk::ShowToggleMesh},
    {u"Sub(", false, nullptr, mk::Sub},
    {u"Call(", false, nullptr, mk::Call},
    {u"PlayRepeat", false, nullptr, mk::PlayRepeat},
    {u"PlaySync(", false, nullptr, mk::PlaySync},
    {u"PlayAfter", false, nullptr, mk::PlayAfter},
    {u"Play(", false, nullptr, mk::Play},
    {u"Play", false, nullptr, mk::PlayLast},
    {u"StopWave", false, nullptr, mk::StopWave},
    {u"SetSampleRate(", false, nullptr, mk::SetSampleRate},
    {u"SetColor(", false, nullptr, mk::SetColor},
    {u"SetLineColor(", false, nullptr, mk::SetLineColor},
    {u"SetInsideColor(", false, nullptr, mk::SetInsideColor},
    {u"SetStepSize(", false, nullptr, mk::SetStepSize},
    {u"ClrAllCells", false, nullptr, mk::ClrAllCells},
    {u"_", false, nullptr, mk::Call},
    {u"ClrColumn(", false, nullptr, mk::ClrColumn},
    {u"TrimColumns(", false, nullptr, mk::TrimColumns},
    {u"TrimColumn(", false, nullptr, mk::TrimColumn},
    {u"SortColumn(", false, nullptr, mk::SortColumn},
    {u"SortDesColumn(", false, nullptr, mk::SortDesColumn},
};

bool IsBlank(QChar c) {
    // Every code unit up to U+0020 counts as blank, so tabs and control characters end a word too.
    return c.unicode() <= u' ';
}

bool Matches(const TMacroKeyword& k, QStringView line, QStringView beforeComment) {
    const QStringView word(k.word);
    if (k.wholeWord) {
        // Whole-word keywords are tested on the text before "//", so "End//note" is an End line;
        // other keywords are tested on the full line, which is how "//" itself matches.
        if (!beforeComment.startsWith(word, Qt::CaseInsensitive)) return false;
        // The character after the word must be blank: "Ending" fails the End row, and "Draw:"
        // fails the Draw row, so it reaches the later "Draw:" entry.
        if (beforeComment.size() > word.size() && !IsBlank(beforeComment[word.size()]))
            return false;
    } else if (!line.startsWith(word, Qt::CaseInsensitive)) {
        return false;
    }
    // The second word may stand anywhere in the line, comment included. "If a>0" with no Then
    // fails the If row and goes on down the table; "For i:=1to5" lacks " to " with its blanks and
    // ends up as an assignment.
    return !k.alsoContains || line.contains(QStringView(k.alsoContains), Qt::CaseInsensitive);
}

} // namespace

int MacroLineKind(const QString& line0) {
    QStringView line = line0;
    int result = mk::Nothing;
    // A "#" marks a script line, so such a line becomes a syntax error unless a keyword or ":=" is
    // found.
    if (line.startsWith(u'#')) {
        qsizetype b = 1;
        while (b < line.size() && IsBlank(line[b])) ++b;
        line = line.sliced(b);
        result = mk::SyntaxError;
    }
    // For the whole-word test a comment counts as blanks.
    const qsizetype comment = line.indexOf(u"//");
    // Only text before the first "//" is kept for the whole-word test.
    const QStringView beforeComment = comment < 0 ? line : line.first(comment);
    // The table order decides ties: "ClrAImg(" stands before "ClrAImg", so "ClrAImg(a)" gets the
    // per-figure kind.
    for (const TMacroKeyword& k : Keywords)
        if (Matches(k, line, beforeComment)) return k.kind;
    // Tried last, so a keyword line holding ":=", such as "For i := 1 to 3", keeps its keyword
    // kind.
    if (line.contains(u":=")) return mk::Assign;
    return result;
}
