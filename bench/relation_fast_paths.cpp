// Milliseconds per condition (the Time column) for each fast path of the relation scan beside
// the general scan on the same relation, at 1280 x 800 and the default scan width. The general
// scan gets the relation with Autocalc off, and a relation solved for y as "0+..." so that it
// is not recognised as such. Polynomials that are no conics take the general scan whatever
// Autocalc says (interpolating every pixel was slower than the general scan); their entries
// show what the classification adds.
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "engine/gauss_tables.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "render/relation_scan.h"
#include "coords/scale.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void SetAxis(ScaleSubT& a, char id, int vhigh, Extended lo, Extended hi) {
    a.Identity = QChar(id);
    a.VLow = 0;
    a.VHigh = vhigh;
    a.SetArea(lo, hi);
    a.SetRatio();
}

TEquationFunction Relation(const std::string& text, bool autocalc) {
    TEquationFunction E;
    E.LocusPointchar = QChar('X');
    std::u16string t = QString::fromStdString(text).toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    E.equationO.TextType = QString::fromStdU16String(t);
    E.equationO.DispType = tokens;
    if (!CompileEquation(E)) {
        std::fprintf(stderr, "does not compile: %s\n", text.c_str());
        std::abort();
    }
    E.Colorno = 0x0000C0;
    E.visible = true;
    E.Lstyle = 1;
    E.Lwidth = 1;
    E.Autocalc = autocalc;
    return E;
}

// Argument 0: the general scan; 1: the fast path.
void BM_RelationPath(benchmark::State& state, const char* text) {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
    InitNumericTables();
    if (!MainScale) MainScale = new ScaleT;
    const int w = 1280, h = 800;
    SetAxis(MainScale->x, 'x', w - 1, -8, 8);
    SetAxis(MainScale->y, 'y', h - 1, -5, 5);
    MainScale->SetXvalue();
    ScanWidth = 4;
    const bool fast = state.range(0) != 0;
    const TEquationFunction E = Relation(fast ? text : "0+" + std::string(text), fast);
    TBitmap picture(w, h);
    TNullCanvas after;
    TPlotPixels marks;
    for (auto _ : state) {
        picture.Fill(0xFFFFFF);
        marks.Reset(w - 1, h - 1);
        DrawCfnGraphsub(*MainScale, picture.Canvas(), after, E, E.subequations[0], false, false,
                        marks, 1, true);
    }
    state.SetLabel(fast ? "fast path" : "general scan");
}

#define PATH(name, text) \
    BENCHMARK_CAPTURE(BM_RelationPath, name, text)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

PATH(solved_y_curve, "y=x^2/4");
PATH(solved_y_region, "y>sin(x)+x^2/8");
PATH(polynomial_curve, "x^4+y^4=16");
PATH(polynomial_long, "x^6-3x^4·y+2x^2·y^3-y^5+x·y-1=0");
PATH(conic_circle, "x^2+y^2=4");
PATH(conic_region, "x^2+y^2<4");
PATH(conic_hyperbola, "x·y=1");

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
