// Milliseconds to show pen colours on the ~90 colour buttons of a full data panel (one per
// point, function, relation and figure row), each a copy of the colour shape recoloured.
#include "core/palette.h"
#include "dialogs/set_color_form.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_attribute_picker";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void RecolourFullDataPanel(benchmark::State& state) {
    App();
    SetStandardPalette();
    TFmSetColor picker;
    constexpr int kButtons = 90;
    std::vector<std::unique_ptr<QToolButton>> buttons;
    for (int i = 0; i < kButtons; ++i) buttons.push_back(std::make_unique<QToolButton>());
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kButtons; ++i)
            picker.SetPenColor(PaletteColors[static_cast<std::size_t>((i + round) % 16)],
                               *buttons[static_cast<std::size_t>(i)]);
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(RecolourFullDataPanel)->Unit(benchmark::kMillisecond);

} // namespace
