// One point evaluation of a document of 22 points, 9 of them kept on relations (every relation
// keeps one), while one free point moves: the cost of every step of a drag before drawing.
#include "render/point_values.h"
#include "bench/bench_setup.h"
#include "coords/scale.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "engine/compile_entry.h"
#include "engine/gauss_tables.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An empty text leaves the formula empty, as an unused field of a point is.
void CompileIfGiven(TTarvikfunction& F, const QString& text, int kind) {
    if (text.isEmpty())
        F.TextType = text;
    else
        Compile(F, text, kind);
}

void SetPoint(int i, std::uint8_t kind, const QString& px, const QString& py,
              const QString& pr = QString()) {
    TPointFunction& p = PntFunctions[i];
    p.kind = kind;
    p.visible = true;
    p.px.TextType = px;
    p.Py.TextType = py;
    SyncPointFunctionText(p, true);
    CompileIfGiven(p.px, px, i);
    CompileIfGiven(p.Py, py, i);
    if (!px.isEmpty() && !py.isEmpty()) CompileIfGiven(p.pV, p.pV.TextType, i);
    CompileIfGiven(p.Pr, pr, i);
}

void Bind(int c, const QString& text, int i) {
    TEquationFunction& E = CfnFunctions[c];
    E = DefaultEquation;
    E.LocusPointchar = PointLetters[i];
    std::u16string t = text.toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    E.equationO.TextType = QString::fromStdU16String(t);
    E.equationO.DispType = tokens;
    if (!CompileEquation(E)) std::abort();
}

// P (slot 1) is free; slots 2..10 are kept on C1..C9, which follow P when Follow is set (circles
// and discs around P) and stand still otherwise; slots 11..22 are other points and figures.
void MakeDocument(bool Follow) {
    InitBenchEngine();
    FillTemplateRecords();
    ClearAllObjects();
    ResetParameters();
    if (!MainScale) MainScale = new ScaleT;
    for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
        a->Identity = QChar(a == &MainScale->x ? 'x' : 'y');
        a->VLow = 0;
        a->VHigh = a == &MainScale->x ? 1280 : 800;
        a->SetArea(-8, 8);
        a->SetRatio();
    }
    MainScale->SetXvalue();
    SetPoint(1, pkPoint, "0.5", "0.3");
    const QString centre = Follow ? QStringLiteral("P") : QStringLiteral("(0.5,0.3)");
    for (int k = 1; k <= 9; ++k) {
        const int slot = k + 1;
        const QString r = QString::number(k * 0.6);
        const QString rel =
            QStringLiteral("(x-%1.x)^2+(y-%1.y)^2").arg(centre == "P" ? "P" : "(0.5,0.3)");
        if (k <= 6)
            Bind(k, QStringLiteral("%1=%2^2").arg(rel, r), slot);
        else
            Bind(k, QStringLiteral("%1<%2^2").arg(rel, r), slot);
        SetPoint(slot, pkPoint, QString::number(0.5 + k * 0.6), "0.3");
    }
    for (int slot = 11; slot <= 21; ++slot) {
        const QString d = QString::number(slot - 10);
        switch (slot % 4) {
        case 0: SetPoint(slot, pkPoint, "P.x+" + d, "P.y-1"); break;
        case 1: SetPoint(slot, pkCircle, "Q.x", "Q.y+" + d, "0.5"); break;
        case 2: SetPoint(slot, pkHorizontalLines, "", "P.y+" + d, "1"); break;
        default: SetPoint(slot, pkVerticalLines, "P.x-" + d, "", "2"); break;
        }
    }
    SetPoint(22, pkPoint, "0", "0");
    for (int i = 1; i <= 22; ++i) IncludeToken(LastChangedNames, PointTokenCodes[i]);
    GetPntValue(*MainScale);
    ClearChangeFlags();
    for (int i = 1; i <= 22; ++i)
        if (MainScale->Pntvalue[i].kind == pkEmpty) {
            std::fprintf(stderr, "point %d is undefined\n", i);
            std::abort();
        }
}

void RunDrag(benchmark::State& state, bool Follow) {
    MakeDocument(Follow);
    TPointFunction at[2];
    SetPoint(1, pkPoint, "0.52", "0.31");
    at[0] = PntFunctions[1];
    SetPoint(1, pkPoint, "0.5", "0.3");
    at[1] = PntFunctions[1];
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PntFunctions[1] = at[step++ % 2];
        ClearChangeFlags();
        // What the propagation marks: P, and everything that depends on it.
        for (int i = 1; i <= 21; ++i)
            if (Follow || i == 1 || i >= 11) IncludeToken(ChangedNames, PointTokenCodes[i]);
        IncludeToken(LastChangedNames, PointTokenCodes[1]);
        state.ResumeTiming();
        GetPntValue(*MainScale);
    }
}

// The relations follow P: all nine bound points are placed again.
void BM_GetPntValue_BoundPointsFollow(benchmark::State& state) {
    RunDrag(state, true);
}
// The relations stand still: the bound points keep their places.
void BM_GetPntValue_BoundPointsStay(benchmark::State& state) {
    RunDrag(state, false);
}

} // namespace

BENCHMARK(BM_GetPntValue_BoundPointsFollow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPntValue_BoundPointsStay)->Unit(benchmark::kMillisecond);
