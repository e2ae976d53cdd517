#!/usr/bin/env bash
# Fresh machine to tested build: install what is missing, build, run every test through ctest.
# The fuzz targets are built with clang under AddressSanitizer in build-fuzz/ and each runs for
# a short while (TAVORIN_FUZZ_SECONDS, default 20).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVORIN_BUILD_DIR:-$top/build}
# Every list but the benchmarks' own baselines (bench*.txt), which only a run by hand needs.
"$top/scripts/install-deps.sh" $(cd "$top/scripts/deps" && ls *.txt | grep -v '^bench' | sed "s/\.txt$//")
"$top/scripts/build.sh" -DTAVORIN_TESTS=ON -DTAVORIN_BENCH=ON
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)

fuzz=${TAVORIN_FUZZ_BUILD_DIR:-$top/build-fuzz}
cmake -S "$top" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_FUZZ=ON \
  -DTAVORIN_TESTS=OFF -DTAVORIN_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$fuzz" --parallel "$(nproc)" --target tavorin_fuzzers
(cd "$fuzz" && ctest --output-on-failure --parallel "$(nproc)" -L fuzz)
