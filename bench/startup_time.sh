#!/usr/bin/env bash
# Start-up of the real editor, from launch to a main window that answers the
# user, under Xvfb: run on demand (figures in bench/README.md), not a test.
#   bench/startup_time.sh [BUILD_DIR] [RUNS]      (defaults: build, 5)
# For each way of starting (the splash as specified, --no-splash, and the
# settings key "Show Splash=0") it reports, per run and as the median:
#   shown   - launch until the main window (497 x 487 client) is mapped
#   answers - launch until F1 pressed on it has opened the help window
#   cpu     - the editor's own CPU time (user + system) when it was shown,
#             the steadier figure on a busy machine (10 ms steps)
# The introduction is turned off in the scratch settings so it does not
# cover the main window; it would come 100 ms after the window showed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${ZONEMARK_BUILD_DIR:-$root/build}}
runs=${2:-5}
exe=$build/zonemark
[[ -x $exe ]] || { echo "startup_time: $exe not built" >&2; exit 2; }
if [[ -z ${XDRIVE:-} ]]; then
  xdrive=${XDRIVE_SH:-$root/../shared/tools/xdrive.sh}
  [[ -f $xdrive ]] || xdrive=/work/shared/tools/xdrive.sh
  [[ -f $xdrive ]] || { echo "startup_time: no Xvfb driver (shared/tools/xdrive.sh)" >&2; exit 2; }
  unset QT_QPA_PLATFORM
  exec bash "$xdrive" -- "$0" "$build" "$runs"
fi
source "$XDRIVE"
work=$(mktemp -d -t zm-startup.XXXXXX)
bus_pid=
trap 'gui_stop; [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT
# A desktop session has a message bus; without one Qt spends about 100 ms
# trying to start one. Give the runs a bus of their own, as a desktop would
# (NO_BUS=1 measures without).
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} && -z ${NO_BUS:-} ]] && command -v dbus-daemon >/dev/null; then
  if bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null); then
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    bus_pid=$(sed -n 2p <<<"$bus")
  fi
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The visible top-level window titled exactly "Zonemark" at the main
# window's size (the splash has the same title but is smaller).
main_window() {
  local wid w
  for wid in $(xdotool search --onlyvisible --name '^Zonemark$' 2>/dev/null); do
    w=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [[ -n $w && $w -ge 490 ]] && { echo "$wid"; return 0; }
  done
  return 1
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : "-")}'; }

cpu_ms() {  # user + system time of process $1 so far, ms
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); print int(($12 + $13) * 1000 / hz) }' "/proc/$1/stat" 2>/dev/null
}

one_run() {  # mode -> "shown answers cpu" in ms
  local mode=$1 home=$work/home-$RANDOM args=() t0 wid shown answers cpu pid i
  mkdir -p "$home"
  printf '[General]\nShow Intro=1\n' >"$home/Zonemark.ini"
  case $mode in
    no-splash-option) args=(--no-splash) ;;
    show-splash-0) printf 'Show Splash=0\n' >>"$home/Zonemark.ini" ;;
  esac
  t0=$(now_ms)
  TMPDIR=$work ZONEMARK_HOME=$home HOME=$home "$exe" "${args[@]}" >"$work/app.log" 2>&1 &
  pid=$!
  shown=-; answers=-; cpu=-
  for ((i = 0; i < 2000; ++i)); do
    if wid=$(main_window); then shown=$(( $(now_ms) - t0 )); cpu=$(cpu_ms "$pid"); break; fi
  done
  if [[ $shown != - ]]; then
    xdotool mousemove --window "$wid" 200 300 2>/dev/null
    xdotool windowfocus "$wid" 2>/dev/null
    xdotool key F1 2>/dev/null
    for ((i = 0; i < 2000; ++i)); do
      if xdotool search --onlyvisible --name '^Zonemark Help$' >/dev/null 2>&1; then
        answers=$(( $(now_ms) - t0 )); break
      fi
    done
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  echo "$shown $answers $cpu"
}

echo "Machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), session bus: ${DBUS_SESSION_BUS_ADDRESS:-none}"
for mode in splash no-splash-option show-splash-0; do
  : >"$work/$mode"
  for ((r = 1; r <= runs; ++r)); do one_run "$mode" >>"$work/$mode"; done
  for f in 1 2 3; do
    printf '%s %s ms (runs: %s)  ' "$(echo shown answers cpu | cut -d' ' -f$f)" \
      "$(cut -d' ' -f$f "$work/$mode" | median)" "$(cut -d' ' -f$f "$work/$mode" | tr '\n' ' ')"
  done | sed "s/^/$(printf '%-17s' "$mode") /"
  echo
done
