// Milliseconds from process start to the first picture: each iteration starts this program
// anew as a child on the offscreen platform with empty settings; the child runs the module
// initialisations and creates the start windows (the data panel draws the first picture and, at
// its first showing, the second) and ends at once. Beside it, a child that only makes the
// application object, to show what the program itself adds.
#include "app/module_order.h"
#include "app/start_windows.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

constexpr const char* StartChild = "--start-child";
constexpr const char* QtOnlyChild = "--qt-only-child";

int RunChild(const char* role, int argc, char** argv) {
    QApplication app(argc, argv);
    if (std::strcmp(role, StartChild) == 0) {
        InitializeModules();
        const StartWindows windows = CreateStartWindows();
    }
    std::_Exit(0); // the picture is drawn; tearing the windows down is not part of the start
}

// Spawns this program with the role and waits for it; false when it failed.
bool SpawnAndWait(const char* role) {
    char self[] = "/proc/self/exe";
    char* args[] = {self, const_cast<char*>(role), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Start(benchmark::State& state, const char* role) {
    // Empty settings in a folder of their own, and no display.
    static std::string config = [] {
        char dir[] = "/tmp/tarvik-bench-XXXXXX";
        return std::string(mkdtemp(dir) ? dir : "/tmp");
    }();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state)
        if (!SpawnAndWait(role)) state.SkipWithError("the child did not start cleanly");
    state.counters["per_start"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Start, to_first_picture, StartChild)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(Start, application_object_only, QtOnlyChild)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 &&
        (std::strcmp(argv[1], StartChild) == 0 || std::strcmp(argv[1], QtOnlyChild) == 0))
        return RunChild(argv[1], argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
