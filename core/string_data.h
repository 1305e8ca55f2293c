// The project-text buffer: a list of text lines with a current line, written token by token and
// read back token by token. Project files, clipboard text and undo snapshots pass through it.
#pragma once

#include "core/formula_records.h"
#include "core/numeric.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>

class TstringData : public QStringList {
public:
    QString wstr; // the current line: being built when writing, being read when reading

    // The part of the current line not read yet.
    QStringView Rest() const { return QStringView(wstr).sliced(std::min(readPos, wstr.size())); }

    // Empties the list and the current line.
    void Clear();

    // Writing: tokens are appended to the current line, joined by one blank.
    void write(const QString& str);
    void write(const char* str) { write(QString::fromUtf8(str)); }
    void write(std::int32_t x);
    // A real in the locale; a NaN or infinity is written as Default, since it would never read back.
    void write(Extended x, Extended Default = 0);
    void write(double x) { write(Extended(x)); }
    void write(bool x);
    void WriteTab(const QString& str); // joined by a TAB instead
    // Free text (a caption, a note line, a file name): the rest of the line, kept as it stands
    // by the separator conversion, which touches only numbers and formulas.
    void WriteText(const QString& str);
    void writelnText(const QString& str);
    void WriteTabText(const QString& str); // free text joined by a TAB
    void writeln();                    // closes the current line, also when it is empty
    void writeln(const QString& x);
    void writeln(const char* x) { writeln(QString::fromUtf8(x)); }
    void writeln(std::int32_t x);
    void writeln(Extended x, Extended Default = 0);
    void writeln(double x) { writeln(Extended(x)); }
    void writeln(bool x);
    // The formula as typed, in its stored spelling; the compiled forms are never written.
    void writeln(const TTarvikfunction& x);

    // Reading walks the list without changing it: open makes line 0 current, readln the next.
    void open();
    bool AtEnd() const { return readLine >= size(); } // no line remains to be read
    const QString& CurrentLine() const { return wstr; } // the whole current line, read or not
    // Numbers that are missing or do not convert leave the target unchanged.
    void read(std::int32_t& x);
    void read(Extended& x);
    void read(bool& x);
    void read(std::uint8_t& x); // an integer 0..255; any other value leaves x unchanged
    void read(QString& x);      // up to the first TAB, trimmed
    void read(QChar& x);        // the first character, blanks included
    void readln();
    void readln(std::int32_t& x);
    void readln(Extended& x);
    void readln(bool& x);
    void readln(std::uint8_t& x);
    void readln(QString& x);
    void readln(QChar& x);
    // Reads lines until one begins with x (and consumes it) or the list is nearly empty.
    void readUntil(const QString& x);
    // Whether the rest of the current line, as readUntil sees it, begins with x.
    bool RestStartsWith(const QString& x) const;
    bool EqualBlockStr() const; // the current line begins with eight dashes
    bool empty() const;         // fewer than 2 lines remain to be read

    // Numbers and formulas in saved files always use '.' and ','; these convert from and to the
    // locale. Line 0 is never touched, nor free text written with WriteText.
    void changeperiodfrom();
    void changeperiodto();

private:
    // Reading moves along the current line instead of cutting it, so that no token and no rest
    // of a line is copied; a token or text is valid until the line changes.
    QStringView TakeToken();
    // The rest of the line up to its first TAB, without blanks and control characters around it.
    QStringView RestText() const;
    QStringView TakeText();
    void ClearLine();
    void OpenLine();
    qsizetype readLine = 0; // the list line being read
    qsizetype readPos = 0;  // the position reached in it
    // Per list line, the column where its free text begins, or -1; kept only while writing.
    QList<qsizetype> FreeTextFrom;
    qsizetype PendingFreeText = -1;
};

// A number or formula text of a saved file in the locale's separators: ',' becomes ListSep and a
// '.' before a digit becomes DecimalSep. Unchanged when the locale uses '.'.
QString ToLocaleSeparators(const QString& text);

// The stored spelling of a typed formula: "·" as "*", "×" as "&", "°" as "degree".
QString StoredFormulaText(const QString& text);

// The one buffer for loading, saving and every undo snapshot.
extern TstringData ProjectText;
