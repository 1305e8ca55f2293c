#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs it for the given number of seconds (default 600): "formula" (the default), "project",
# "picture" or "metafile". Not part of CI. A crash, a sanitizer report or a case slower than its limit (one
# second; ten for pictures) stops the run and leaves the input in build/fuzz/ (crash-*,
# timeout-*, oom-*). FUZZ_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
target=${2:-formula}
case "$target" in
    formula) max_len=160; seeds=(fuzz/corpus); timeout=1 ;;
    # Project seeds: the corpus, the sample projects and the test fixtures, which fill every
    # section; the longest of them must fit whole.
    project)
        seeds=(fuzz/project_corpus sample tests/fixtures/projects)
        longest=$(find "${seeds[@]}" -type f -printf '%s\n' | sort -n | tail -n 1)
        max_len=$(( longest > 65536 ? longest : 65536 ))
        timeout=1 ;;
    # A few bytes may describe a picture of up to 100 megapixels, which takes seconds to fill.
    picture) max_len=65536; seeds=(fuzz/picture_corpus); timeout=10 ;;
    # Metafile seeds: the corpus and the files of other programs the player's tests play.
    metafile) max_len=65536; seeds=(fuzz/metafile_corpus tests/fixtures/metafiles); timeout=2 ;;
    *) echo "unknown fuzz target: $target (formula, project, picture or metafile)" >&2; exit 2 ;;
esac
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVIK_TESTS=OFF -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON
cmake --build build/fuzz --target "fuzz_$target" -j"${FUZZ_JOBS:-3}"
mkdir -p "build/fuzz/corpus_$target"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
# New inputs go to build/fuzz/corpus_<target>; the seeds are kept in the source tree.
"build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" -max_len="$max_len" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
    "build/fuzz/corpus_$target" "${seeds[@]}"
