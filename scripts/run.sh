#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A folder configured with another compiler is made anew: switching compilers in place makes
# CMake drop the other settings given here.
if [ -f build/release/CMakeCache.txt ] && ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=(.*/)?g\+\+$' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
# GCC: the value engine's 80-bit arithmetic runs about twice as fast from its code as from clang's.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
cmake --build build/release --target tarvik
exec build/release/tarvik "$@"
