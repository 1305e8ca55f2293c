#!/usr/bin/env bash
# Builds the formula fuzz target with clang (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds (default 600).
# Not part of CI. A crash, a sanitizer report or a case slower than one second stops the run
# and leaves the input in build/fuzz/ (crash-*, timeout-*, oom-*).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVIK_TESTS=OFF -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON
cmake --build build/fuzz --target fuzz_formula -j3
mkdir -p build/fuzz/corpus
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
# New inputs go to build/fuzz/corpus; fuzz/corpus holds the seeds, formulas of the tests.
build/fuzz/fuzz_formula -max_total_time="$seconds" -timeout=1 -max_len=160 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/ build/fuzz/corpus fuzz/corpus
