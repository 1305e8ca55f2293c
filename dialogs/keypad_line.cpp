/*
 * Edits a KeypadLine's text and selection as the keypad keys do, and relexes it with
 * LexKeypadLine. Insertions replace the selection and leave a collapsed caret. Relexing rewrites
 * the text to the lexer's shown form and updates TypingBrake, whose count SwallowKey uses to drop
 * printable keys while unrecognised text keeps piling up.
 */
#include "dialogs/keypad_line.h"

#include "core/start_globals.h"
#include "engine/lexer.h"
#include "engine/token_codes.h"

#include <algorithm>

// The selection is replaced and the caret ends after the inserted text.
void InsertKeypadText(KeypadLine& L, const QString& S) {
    L.text.replace(L.selStart, L.selLength, S);
    L.selStart += static_cast<int>(S.size());
    L.selLength = 0;
}

void InsertWithCaretBack(KeypadLine& L, const QString& S, int n) {
    QString bare = S;
    bare.remove(QChar(' '));
    InsertKeypadText(L, bare);
    // The caret moves back n characters, but never before the start.
    L.selStart = std::max(0, L.selStart - n);
}

// The suffix of n-1 separators plus ")" is n characters long, so stepping back n puts the caret
// just after "(". For example, "min" with 2 gives "min(,)" with the caret at 4.
void InsertFunctionTemplate(KeypadLine& L, const QString& Name, int n) {
    InsertWithCaretBack(L, Name + QChar('(') + QString(std::max(0, n - 1), ListSep) + QChar(')'),
                        n);
}

// A selection is deleted first. Backspace at 0 or Delete at the end does nothing.
void DeleteAtCaret(KeypadLine& L, bool Backward) {
    if (L.selLength > 0) {
        L.text.remove(L.selStart, L.selLength);
        L.selLength = 0;
        return;
    }
    if (Backward) {
        if (L.selStart == 0) return;
        --L.selStart;
    } else if (L.selStart >= L.text.size()) {
        return;
    }
    L.text.remove(L.selStart, 1);
}

void MoveCaret(KeypadLine& L, int Step) {
    L.selStart = std::clamp(L.selStart + Step, 0, static_cast<int>(L.text.size()));
    L.selLength = 0;
}

// Counts consecutive changes whose text exceeds the recognised length by more than 4. For example,
// 10 against 5 increments; any other change resets to 0.
void TypingBrake::AfterChange(qsizetype EditLength, qsizetype LexedLength) {
    if (EditLength > LexedLength + 4)
        ++InputErrorCount;
    else
        InputErrorCount = 0;
}

bool TypingBrake::SwallowKey(QChar Key) {
    // Only printable ASCII is swallowed, and only at count 3 mod 4. Incrementing past that point
    // means that after 3 only the next run up to 7 swallows again.
    if (InputErrorCount % 4 != 3 || Key.unicode() < 32 || Key.unicode() > 127) return false;
    ++InputErrorCount;
    return true;
}

void LexKeypadLine(KeypadLine& L, QString& TextType, std::u16string& Tokens, TypingBrake& Brake) {
    std::u16string src = L.text.toStdU16String();
    std::u16string shown;
    int caret = L.selStart + L.selLength;
    LexFormula(src, shown, caret, u"nothing", u"nothing", TTokenSet{}, Tokens);
    TextType = QString::fromStdU16String(src);
    L.text = QString::fromStdU16String(shown);
    // The shown text can differ in length, so the caret the lexer returns is clamped to it.
    L.selStart = std::clamp(caret, 0, static_cast<int>(L.text.size()));
    L.selLength = 0;
    // The lexer keeps an unrecognised rest in the text; the brake counts only what was recognised.
    const std::size_t error = Tokens.find(tk::ErrorCode);
    const qsizetype recognised =
        error == std::u16string::npos
            ? TextType.size()
            : static_cast<qsizetype>(TokensToText(Tokens.substr(0, error)).size());
    Brake.AfterChange(L.text.size(), recognised);
}
