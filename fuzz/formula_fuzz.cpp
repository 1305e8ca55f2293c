// libFuzzer target: formula texts as users type them or files hold them, lexed and compiled as
// every kind of formula, each compiled string evaluated by the scalar and the column evaluator
// over a small document, and the text typeset as a formula row draws it. Built only by
// scripts/fuzz.sh.
#include "coords/scale.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/formula_records.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "engine/column_evaluator.h"
#include "engine/compile_entry.h"
#include "engine/evaluator.h"
#include "engine/evaluator_hooks.h"
#include "engine/formula_typesetter.h"
#include "engine/gauss_tables.h"
#include "engine/numeric_evaluation.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "platform/clock.h"

#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

// Long Sum and Product loops run until the user holds Esc; the fuzzer's user does so after a
// quarter of a second.
std::uint64_t AbortAfter = 0;
bool AbortKeyAfterDeadline() {
    return TickCount64() >= AbortAfter;
}

TTarvikfunction Compiled(const char* text, int kind) {
    TTarvikfunction F;
    F.TextType = QString::fromUtf8(text);
    CompileFormulaText(F, kind);
    return F;
}

// a = 2, b = 3, c = 1, d := 2b; y1 = x^2 - 1, y2 = y1 + 1; f(x) = x^3 - 2x,
// g(x, y, z, w) = x·y + z·w; P = (1, 2) with radius 4, Q = P + (1, 1); a view of 16 columns
// (a binder whose bounds vary runs once per column, so the columns multiply its cost).
void SetUpDocument() {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
    InitNumericTables();
    ClearAllObjects();
    ResetParameters();
    InstallNumericMethods();
    EvalHooks().AbortKeyDown = AbortKeyAfterDeadline;
    Iinterval.SliceNo = 10;
    Parameters[1].value = 2;
    Parameters[2].value = 3;
    Parameters[3].value = 1;
    Parameters[4].value = 6;
    Parameters[4].Defmode = true;
    Parameters[4].Defprm = Compiled("2*b", -2);
    YfxFunctions[1].equation = Compiled("x^2-1", -1);
    YfxFunctions[2].equation = Compiled("y1+1", -1);
    UserFunctions[1] = Compiled("x^3-2x", -3);
    UserFunctions[2] = Compiled("x*y+z*w", -3);
    MainScale = new ScaleT;
    for (ScaleSubT* axis : {&MainScale->x, &MainScale->y}) {
        axis->Identity = axis == &MainScale->x ? QChar('x') : QChar('y');
        axis->VLow = 0;
        axis->VHigh = 16;
        axis->SetArea(-5, 5);
        axis->SetRatio();
    }
    MainScale->SetXvalue();
    TPointFunction& p = PntFunctions[1];
    p.kind = pkPoint;
    p.pV = Compiled("(1,2)", 1);
    p.px = Compiled("1", 1);
    p.Py = Compiled("2", 1);
    p.Pr = Compiled("4", 1);
    TPointFunction& q = PntFunctions[2];
    q.kind = pkPoint;
    q.pV = Compiled("P+(1,1)", 2);
    q.px = Compiled("P.x+1", 2);
    q.Py = Compiled("P.y+1", 2);
    for (int i : {1, 2}) {
        MainScale->Pntvalue[i].kind = pkPoint;
        MainScale->Pntvalue[i].pxv = i;
        MainScale->Pntvalue[i].Pyv = i + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QGuiApplication app(*argc, *argv); // the typesetter measures text in fonts
    SetUpDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data),
                                           static_cast<qsizetype>(Size));
    AbortAfter = TickCount64() + 250;
    // Explicit function, plain expression, user function, relation, point definition.
    for (int kind : {-1, -2, -3, 0, 3}) {
        TTarvikfunction F;
        F.TextType = text;
        if (!CompileFormulaText(F, kind)) continue;
        TValue r;
        std::ignore = EvaluateFunction(F, RealValue(0.5L), RealValue(-1.25L), RealValue(2),
                                       RealValue(3), false, 0, r);
        TAValue columns;
        EvaluateColumnsAtX(F, MainScale->Xvalue, MainScale->x, -1, MainScale->Xvalue, false, 1, 0,
                           columns);
        EvalAborted = false;
    }
    TTarvikfunction F;
    F.TextType = text;
    CompileFormulaText(F, -1);
    static TBitmap picture(96, 24);
    int width = 0, top = 0, bottom = 0;
    DrawFormulaAt(picture.Canvas(), 2, 2, 12, clBlack, true, F.DispType, width, top, bottom, true,
                  true);
    return 0;
}
