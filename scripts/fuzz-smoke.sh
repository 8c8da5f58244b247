#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++-14 into build-fuzz/ (or
# $ZONEMARK_FUZZ_DIR) and runs each on its seed corpus: a fixed number of inputs from a fixed seed.
# Fails when a target finds a crash; the input is kept in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZONEMARK_FUZZ_DIR:-$root/build-fuzz}
# The test command's smoke run is deterministic: a fixed seed and a fixed
# number of inputs per target, so it passes or fails the same way on every
# machine. ZONEMARK_FUZZ_SECONDS=N asks for a longer, time-bounded run with a
# fresh seed instead (the documented long fuzzing command).
seconds=${ZONEMARK_FUZZ_SECONDS:-}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZONEMARK_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" >/dev/null
fi
targets=(project settings compile json_project import_html import_ncsa import_cern image_headers)
cmake --build "$build" --target "${targets[@]/#/fuzz_}" --parallel "$(nproc)"
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  # New inputs go to a scratch folder; the seed corpus in the tree stays as it is.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  if [[ -n $seconds ]]; then
    budget=(-max_total_time="$seconds")
    echo "Fuzzing $target for ${seconds}s"
  else
    runs=60000
    [[ $target == compile || $target == json_project || $target == import_* ]] && runs=20000
    budget=(-seed=1 -runs="$runs")
    echo "Fuzzing $target: $runs inputs from seed 1"
  fi
  if ! "$build/fuzz/fuzz_$target" "${budget[@]}" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      "$scratch" "$root/fuzz/corpus/$target" >"$build/artifacts/$target.log" 2>&1; then
    tail -n 40 "$build/artifacts/$target.log"
    echo "fuzz_$target found a crash; the input is in $build/artifacts/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units" "$build/artifacts/$target.log" || true
  rm -rf "$scratch"
done
echo "Fuzz smoke run passed."
