// Set-up shared by the benchmarks: axes over pixel ranges and formulas compiled from their text.
// A benchmark has no test to fail, so a formula that does not compile stops the program.
#pragma once

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/gauss_tables.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

// The formula engine's tables, with '.' and ',' as the separators.
inline void InitBenchEngine() {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
    InitNumericTables();
}

// Pixels 0..vhigh of the axis show lo..hi.
inline void SetAxis(ScaleSubT& a, char id, int vhigh, Extended lo, Extended hi) {
    a.Identity = QChar(id);
    a.VLow = 0;
    a.VHigh = vhigh;
    a.SetArea(lo, hi);
    a.SetRatio();
}

// MainScale over columns 0..columns and rows 0..rows showing xl..xh and yl..yh.
inline void SetView(int columns, int rows, Extended xl, Extended xh, Extended yl, Extended yh) {
    if (!MainScale) MainScale = new ScaleT; // lives until the process ends
    SetAxis(MainScale->x, 'x', columns, xl, xh);
    SetAxis(MainScale->y, 'y', rows, yl, yh);
    MainScale->x.variableLetter = MainScale->x.Identity;
    MainScale->y.variableLetter = MainScale->y.Identity;
    MainScale->SetXvalue();
}

inline void Compile(TTarvikfunction& F, const QString& text, int kind) {
    F.TextType = text;
    if (!CompileFormulaText(F, kind)) {
        std::fprintf(stderr, "does not compile: %s\n", qPrintable(text));
        std::abort();
    }
}

// A visible solid relation in dark blue, compiled from its text over the fields of base.
inline TEquationFunction Relation(const char* text, TEquationFunction E = {}) {
    E.LocusPointchar = QChar('X');
    std::u16string t = QString::fromUtf8(text).toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    E.equationO.TextType = QString::fromStdU16String(t);
    E.equationO.DispType = tokens;
    if (!CompileEquation(E)) {
        std::fprintf(stderr, "does not compile: %s\n", text);
        std::abort();
    }
    E.Colorno = 0x0000C0;
    E.visible = true;
    E.Lstyle = 1;
    E.Lwidth = 1;
    return E;
}
