// The formula keypad's edit line as plain data: text, selection and caret, the insertions its
// keys make, and the relexing after each change with the typing brake.
#pragma once

#include <QString>

#include <string>

struct KeypadLine {
    QString text;
    int selStart = 0; // the caret when selLength is 0
    int selLength = 0;
};

// The selection is replaced by S (plain insertion at the caret without one); the caret ends
// after S.
void InsertKeypadText(KeypadLine& L, const QString& S);
// S without its blanks is inserted as above, then the caret moves n characters left.
void InsertWithCaretBack(KeypadLine& L, const QString& S, int n);
// Name + "(" + n - 1 list separators + ")", the caret right after "(" (between the brackets
// for n = 1).
void InsertFunctionTemplate(KeypadLine& L, const QString& Name, int n);
// BS (Backward) and Del: a selection is deleted with the caret at its start; otherwise the
// character before or after the caret. BS at the start deletes nothing.
void DeleteAtCaret(KeypadLine& L, bool Backward);
// Caret one character left or right, dropping the selection.
void MoveCaret(KeypadLine& L, int Step);

// Counts the changes in which the edit text runs more than 4 characters ahead of the lexed
// text; while it grows, every fourth printable key is dropped.
struct TypingBrake {
    int InputErrorCount = 0;
    void AfterChange(qsizetype EditLength, qsizetype LexedLength);
    // True when the key is swallowed (and counted).
    bool SwallowKey(QChar Key);
};

// The relex of every change: the line becomes the text to show with the caret kept, TextType the
// text of the recognised tokens and Tokens the display token string; the brake is updated.
void LexKeypadLine(KeypadLine& L, QString& TextType, std::u16string& Tokens, TypingBrake& Brake);
