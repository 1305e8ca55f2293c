#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them (not part of CI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_BENCH=ON
cmake --build build/bench
export QT_QPA_PLATFORM=offscreen
for b in build/bench/bench_*; do "$b"; done
