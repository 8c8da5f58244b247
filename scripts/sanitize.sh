#!/usr/bin/env bash
# Builds the core, its tests and zonemark-compile with AddressSanitizer and
# UndefinedBehaviorSanitizer (no Qt) into build-asan/ and runs those tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZONEMARK_ASAN_DIR:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZONEMARK_CORE_ONLY=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}"
fi
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600
