// Writing a graph picture of 1280 x 800 in each kind of picture file, as recording does after
// every redraw. Targets: BMP 5 ms, PNG 30 ms, JPEG 20 ms, GIF 40 ms.
#include "platform/picture_file.h"
#include "tests/support/graph_picture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void WritePicture(benchmark::State& state, TPictureKind kind, const char* name) {
    const QImage graph = GraphPicture(1280, 800, 200);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QString error;
    for (auto _ : state)
        if (!WritePictureFile(graph, path, kind, &error)) state.SkipWithError(qPrintable(error));
}

BENCHMARK_CAPTURE(WritePicture, bmp, TPictureKind::Bmp, "graph.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePicture, png, TPictureKind::Png, "graph.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePicture, jpeg, TPictureKind::Jpeg, "graph.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WritePicture, gif, TPictureKind::Gif, "graph.gif")->Unit(benchmark::kMillisecond);

} // namespace
