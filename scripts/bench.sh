#!/usr/bin/env bash
# Builds the benchmarks in Release, runs every one of them (a failing program is reported and the
# rest still run), times the contour tracing of numpy and contourpy on the relation scan's
# relations (also with its lines drawn by Pillow), times the start to the first window against
# Debian's kmplot on one X server, and ends with a table of the measures, with their targets
# where they have one. Not part of CI.
# Every timed program runs pinned to the cores BENCH_CPUS (default two: 2,3), so that the two
# sides of each comparison share the same cores; BENCH_DISPLAY is the X display the start
# comparison uses (default :81).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
cpus=${BENCH_CPUS:-2,3}
display=${BENCH_DISPLAY:-:81}
# The peers: numpy, contourpy and Pillow on the system's Python, kmplot under Xvfb with a session
# bus; the start comparison builds its window watcher against libX11 and computes with bc.
peers=(python3-numpy python3-contourpy python3-pil kmplot xvfb dbus libx11-dev bc)
missing=()
for p in "${peers[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
fi
jobs=$(nproc)
# A folder configured with another compiler is made anew: switching compilers in place makes
# CMake drop the other settings given here.
if [ -f build/bench/CMakeCache.txt ] && ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=(.*/)?g\+\+$' build/bench/CMakeCache.txt; then
  rm -rf build/bench
fi
# The compiler the program is built with (scripts/run.sh): the figures are the program's own.
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_BENCH=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ || exit 1
cmake --build build/bench -j "$jobs" || exit 1
export QT_QPA_PLATFORM=offscreen
results=build/bench/results
rm -rf "$results"
mkdir -p "$results"
failed=()
# One program at a time, so that the timings do not compete with each other. Only the benchmark
# programs: the build also leaves bench_*_autogen folders beside them.
for b in build/bench/bench_*; do
  [[ -f "$b" && -x "$b" ]] || continue
  name=$(basename "$b")
  echo "== $name"
  if ! taskset -c "$cpus" "$b" --benchmark_out="$results/$name.json" --benchmark_out_format=json; then
    failed+=("$name")
  fi
done
echo "== contour_peer"
taskset -c "$cpus" /usr/bin/python3 bench/peers/contour_peer.py --json "$results/contour_peer.json" ||
  failed+=(contour_peer)
echo "== start_event"
cmake --build build/bench -j "$jobs" --target tarvik || exit 1
# Alternated starts of both programs, each window seen through X events (on the X server, not
# the offscreen platform of the benchmarks); its lines are "tarvik event MS" and "kmplot event MS".
if ! env -u QT_QPA_PLATFORM taskset -c "$cpus" \
  bash ../shared/tools/start_event.sh "$PWD/build/bench/tarvik" 9 "$display" |
  tee "$results/start_event.txt"; then
  failed+=(start_event)
fi
BENCH_CPUS="$cpus" /usr/bin/python3 bench/summary.py "$results"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
