#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them (not part of CI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_BENCH=ON
cmake --build build/bench
export QT_QPA_PLATFORM=offscreen
# Only the benchmark programs: the build also leaves bench_*_autogen folders beside them.
for b in build/bench/bench_*; do
    if [[ -f "$b" && -x "$b" ]]; then "$b"; fi
done
