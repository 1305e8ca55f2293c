#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs it for the given number of seconds (default 600): "formula" (the default), "project",
# "picture" or "metafile". Not part of CI. A crash, a sanitizer report or a case slower than its
# target's limit stops the run and leaves the input in build/fuzz/ (crash-*, timeout-*, oom-*).
# FUZZ_WORKERS runs that many fuzzing processes side by side (libFuzzer's -fork; default 1);
# FUZZ_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
target=${2:-formula}
# Each limit leaves room for a loaded machine: a case that takes it is a hang, not a slow moment.
extra=()
quarantine_mb=256
case "$target" in
    # Formula seeds hold nesting 10,000 deep and texts past the formula length limit; new inputs
    # still start short and grow (libFuzzer's length control). A text at the length limit takes
    # seconds in this sanitized build (milliseconds in Release).
    formula) max_len=20480; seeds=(fuzz/corpus); timeout=30 ;;
    # Project seeds: the corpus, the sample projects and the test fixtures, which fill every
    # section. Inputs up to 64 kB are tried from the start rather than grown into slowly. Freed
    # memory is held back from reuse in a 16 MB quarantine, many times what reading one input
    # frees, so a use after free within an input is still caught; the default 256 MB sends
    # every allocation of the small, many reads to memory not touched for hundreds of inputs.
    project)
        seeds=(fuzz/project_corpus sample tests/fixtures/projects)
        max_len=65536; timeout=10; extra=(-len_control=0); quarantine_mb=16 ;;
    # A few bytes may describe a picture of up to 100 megapixels, which takes seconds to fill.
    picture) max_len=65536; seeds=(fuzz/picture_corpus); timeout=30 ;;
    # Metafile seeds: a file of each record kind the players read, and the files of other
    # programs the player's tests play.
    metafile) max_len=65536; seeds=(fuzz/metafile_corpus tests/fixtures/metafiles); timeout=10 ;;
    *) echo "unknown fuzz target: $target (formula, project, picture or metafile)" >&2; exit 2 ;;
esac
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVIK_TESTS=OFF -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON
cmake --build build/fuzz --target "fuzz_$target" -j"${FUZZ_JOBS:-3}"
mkdir -p "build/fuzz/corpus_$target"
# Leaks are not looked for (the program keeps its global objects until it ends), so libFuzzer
# does not run an input again to look for them either.
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=$quarantine_mb
# New inputs go to build/fuzz/corpus_<target>; the seeds are kept in the source tree.
workers=${FUZZ_WORKERS:-1}
[ "$workers" -gt 1 ] && extra+=(-fork="$workers")
"build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" -max_len="$max_len" \
    -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 -artifact_prefix=build/fuzz/ "${extra[@]}" \
    "build/fuzz/corpus_$target" "${seeds[@]}"
