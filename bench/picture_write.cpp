// Encoding a graph picture of 1280 x 800 in each kind of picture file, as recording does after
// every redraw. Targets: BMP 5 ms, PNG 30 ms, JPEG 20 ms, GIF 40 ms. The last case adds the
// file: a temporary name, written to disk and renamed.
#include "platform/picture_file.h"
#include "platform/picture_writers.h"
#include "tests/support/graph_picture.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QImage& Graph() {
    static const QImage graph = GraphPicture(1280, 800, 200);
    return graph;
}

template <class Encode>
void EncodeInMemory(benchmark::State& state, Encode encode) {
    QString error;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        if (!encode(out, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void Bmp(benchmark::State& state) {
    EncodeInMemory(state, [](QIODevice& out, QString* e) {
        return WriteQtPicture(Graph(), out, "bmp", -1, e);
    });
}
void Png(benchmark::State& state) {
    EncodeInMemory(state, [](QIODevice& out, QString* e) {
        return WriteQtPicture(Graph(), out, "png", kPngQuality, e);
    });
}
void Jpeg(benchmark::State& state) {
    EncodeInMemory(state, [](QIODevice& out, QString* e) {
        return WriteQtPicture(Graph(), out, "jpeg", 100, e);
    });
}
void Gif(benchmark::State& state) {
    EncodeInMemory(state, [](QIODevice& out, QString* e) { return WriteGifPicture(Graph(), out, e); });
}

void PngFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.png"));
    QString error;
    for (auto _ : state)
        if (!WritePictureFile(Graph(), path, TPictureKind::Png, &error))
            state.SkipWithError(qPrintable(error));
}

BENCHMARK(Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK(Png)->Unit(benchmark::kMillisecond);
BENCHMARK(Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Gif)->Unit(benchmark::kMillisecond);
BENCHMARK(PngFile)->Unit(benchmark::kMillisecond);

} // namespace
