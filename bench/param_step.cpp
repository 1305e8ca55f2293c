// One step of a parameter as its step button makes it (IncParameter): with the redraw replaced
// by nothing, which measures the stepping itself (pending texts, the range guard over the
// synchronised curves, the row's text), and with the real redraw of the teacher's project at
// 1280 x 800, where parameter a moves the parabola and the point on it. An auto-repeat step
// (IncParameter2 from the pointer over the step buttons) must stay within the default repeat
// interval of 80 ms.
#include "tests/fixtures/classroom_project.h"

#include "datapanel/param_panel.h"
#include "datapanel/param_repeat.h"
#include "datapanel/prm_list.h"
#include "document/document_redraw.h"
#include "document/param_values.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void StartApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The project drawn once, with the parameter rows of a data panel in place.
struct Project {
    explicit Project(int w, int h) {
        StartApp();
        classroom::Build(w, h);
        panel = std::make_unique<QWidget>();
        rows = new TParamPanel(panel.get(), nullptr);
        rows->ShowParamRows();
        rows->SetparameterDisp();
        SetScales(*MainScale, LImage);
    }
    ~Project() {
        panel.reset();
        classroom::Clear();
    }
    std::unique_ptr<QWidget> panel;
    TParamPanel* rows = nullptr;
};

void Step(benchmark::State& state, bool redraw) {
    const Project project(1280, 800);
    const std::function<void()> real = DocumentRedraw();
    if (!redraw) DocumentRedraw() = [] {};
    bool up = false;
    for (auto _ : state) {
        up = !up;
        IncParameter(classroom::ParamA, up ? 1 : 2, 1.0L);
        benchmark::DoNotOptimize(Parameters[classroom::ParamA].value);
    }
    DocumentRedraw() = real;
}

// One pass of a held step button: the pointer right of the buttons' middle, then left of it.
void AutoRepeatStep(benchmark::State& state) {
    const Project project(1280, 800);
    TPrmList& row = *project.rows->PrmList[classroom::ParamA];
    const int w = row.prmpanel->width(), h = row.prmpanel->height();
    bool up = false;
    for (auto _ : state) {
        up = !up;
        project.rows->Repeat->IncParameter2(row, QPoint(up ? 3 * w / 4 : w / 4, h / 2));
        benchmark::DoNotOptimize(Parameters[classroom::ParamA].value);
    }
}

void IncParameterNoRedraw(benchmark::State& state) { Step(state, false); }
void IncParameterRedraw(benchmark::State& state) { Step(state, true); }

BENCHMARK(IncParameterNoRedraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(IncParameterRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AutoRepeatStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
