#!/usr/bin/env bash
# zonemark-compile's CPU and page faults on one project against `cat` on the
# same file (perf stat, medians over RUNS runs each), for the 327 kB project
# (12 worst-case polygons) and the 2.6 MB one (all 100).
#   bench/cli_read_cost.sh [BUILD_DIR] [RUNS]
# ZONEMARK_COMPILE=/path/to/zonemark-compile measures another build of it
# (for before/after figures).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${ZONEMARK_BUILD_DIR:-$root/build}}
runs=${2:-30}
compile=${ZONEMARK_COMPILE:-$build/zonemark-compile}
cmake --build "$build" --target zonemark-compile bench_make_project >/dev/null
command -v perf >/dev/null || { echo "perf is needed (linux-perf)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median task-clock (ms) and page faults of one command over $runs runs.
measure() {
  local clocks=() faults=()
  for ((i = 0; i < runs; i++)); do
    local out
    out=$(perf stat -x, -e task-clock,page-faults -- "$@" 2>&1 >/dev/null)
    clocks+=("$(grep task-clock <<<"$out" | cut -d, -f1)")
    faults+=("$(grep page-faults <<<"$out" | cut -d, -f1)")
  done
  local c f
  c=$(printf '%s\n' "${clocks[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  f=$(printf '%s\n' "${faults[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "$c $f"
}

printf '%-10s %-8s %12s %8s %12s %8s %7s\n' project format "compile ms" faults "cat ms" faults ratio
for regions in 12 100; do
  project=$work/project-$regions.zon
  "$build/bench/bench_make_project" "$project" "$regions"
  size=$(stat -c %s "$project")
  read -r cat_ms cat_faults < <(measure cat "$project")
  for format in client ncsa; do
    read -r ms faults < <(measure "$compile" --format "$format" "$project")
    printf '%-10s %-8s %12.3f %8d %12.3f %8d %7.2f\n' "$((size / 1024)) kB" "$format" "$ms" "$faults" \
      "$cat_ms" "$cat_faults" "$(awk -v a="$ms" -v b="$cat_ms" 'BEGIN {print a / b}')"
  done
done
