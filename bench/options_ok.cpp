// The options dialog's OK on a full document (20 explicit functions, 9 relations, 8 user
// functions, 22 points), with the graph window and the data panel made offscreen, beside one full
// redraw of the same document. The OK switches θ mode and the x axis variable, so that it
// recompiles every formula, and ends with its one redraw; the dialog is made and filled outside
// the timing. Reported per OK and per redraw.
#include "bench_setup.h"
#include "bench_windows.h"

#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/point_records.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "dialogs/options_dialog.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"

#include <QCheckBox>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

void FillDocument() {
    static bool filled = [] {
        for (int i = 1; i <= MaxYfx; ++i) {
            YfxFunctions[i] = DefaultEquation;
            YfxFunctions[i].visible = true;
            Compile(YfxFunctions[i].equation, QStringLiteral("sin(x+%1)+f(x)/%1").arg(i), -1);
        }
        for (int i = 1; i <= MaxUserFunctions; ++i)
            Compile(UserFunctions[i], QStringLiteral("x^2/%1-1").arg(i + 4), -3);
        for (int c = 1; c <= MaxCfn; ++c)
            CfnFunctions[c] = Relation(qPrintable(QStringLiteral("x^2+y^2<%1").arg(c)), DefaultEquation);
        for (int i = 1; i < OriginPoint; ++i) {
            TPointFunction& p = PntFunctions[i];
            p = DefaultPoint;
            p.kind = pkPoint;
            p.visible = true;
            Compile(p.px, QStringLiteral("%1/4").arg(i), i);
            Compile(p.Py, QStringLiteral("sin(%1)").arg(i), i);
            Compile(p.Pr, QStringLiteral("0"), i);
            SyncPointFunctionText(p, true);
            Compile(p.pV, p.pV.TextType, i);
        }
        return true;
    }();
    (void)filled;
}

void BM_OptionsOk(benchmark::State& state) {
    StartWindows();
    FillDocument();
    for (auto _ : state) {
        state.PauseTiming();
        TDetailForm form;
        form.FormShow();
        form.cbTheta->setChecked(!form.cbTheta->isChecked());
        (form.sbVLX->isChecked() ? form.sbVLT : form.sbVLX)->setChecked(true);
        state.ResumeTiming();
        form.BtnOkClick();
        state.PauseTiming();
        if (form.result() != 1) {
            state.SkipWithError("the dialog refused its own values");
            break;
        }
        ClearUndo();
        state.ResumeTiming();
    }
    state.counters["per_ok"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OptionsOk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRedraw(benchmark::State& state) {
    StartWindows();
    FillDocument();
    for (auto _ : state) {
        MarkAllChanged();
        MarkValuesChanged();
        SetScales(*MainScale, LImage);
    }
    state.counters["per_redraw"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
