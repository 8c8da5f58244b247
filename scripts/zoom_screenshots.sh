#!/usr/bin/env bash
# Screenshots of the real editor under Xvfb at 100, 25 and 800 % and in
# point mode, for looking at (not a test: it checks nothing but that the
# windows come up).
#   scripts/zoom_screenshots.sh [OUT_DIR] [BUILD_DIR]   (default: /tmp/zm-zoom-shots, build)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/zm-zoom-shots}
build=${2:-${ZONEMARK_BUILD_DIR:-$root/build}}
exe=$build/zonemark
[[ -x $exe ]] || { echo "shots: $exe not built" >&2; exit 2; }
if [[ -z ${XDRIVE:-} ]]; then
  xdrive=${XDRIVE_SH:-/work/shared/tools/xdrive.sh}
  [[ -f $xdrive ]] || { echo "shots: no Xvfb driver (xdrive.sh)" >&2; exit 2; }
  unset QT_QPA_PLATFORM
  exec bash "$xdrive" --screen 1280x900x24 -- "$0" "$out" "$build"
fi
source "$XDRIVE"
work=$(mktemp -d -t zm-shots.XXXXXX)
trap 'gui_stop; rm -rf "$work"' EXIT
mkdir -p "$out"

# A 640 x 480 picture with fine detail, and a project over it: a rectangle,
# a circle and a hexagon (twips, 15 per pixel).
convert -size 640x480 gradient:'#d8e8f8'-'#305080' \
  -fill '#f0c040' -draw 'circle 420,200 420,120' \
  -fill '#206020' -draw 'rectangle 60,300 260,440' \
  -fill white -pointsize 28 -draw "text 80,80 'Zonemark zoom'" \
  -fill black -draw 'line 0,240 639,240' -draw 'point 300,150' -draw 'point 302,150' \
  "$work/shop.gif" || exit 2
python3 - "$work/shop.zon" <<'PY'
import struct, sys
recs = []
def text(s): recs.append(struct.pack('<H', len(s)) + s.encode('cp1252'))
def i16(v): recs.append(struct.pack('<h', v))
def i32(v): recs.append(struct.pack('<i', v))
def region(url, kind, top, left, height, width, pts):
    text(url); text(''); i16(kind); i16(top); i16(left); i16(height); i16(width); i16(len(pts) - 1)
    for x, y in pts: i32(x); i32(y)
text('1.22'); text('Begin Zonemark File. >=)'); text('shop.gif'); text(''); text('shop'); i16(3)
P = 15
region('rect.htm', 2, 60 * P, 40 * P, 60 * P, 160 * P, [(0, 0)])
region('sun.htm', 3, 120 * P, 340 * P, 160 * P, 160 * P, [(0, 0)])
hexagon = [(140, 200), (220, 180), (280, 230), (250, 330), (160, 350), (110, 280)]
region('hex.htm', 4, -1, -1, -1, -1, [(x * P, y * P) for x, y in hexagon] + [(300 * P, 360 * P)])
text(''); text(''); i16(-1); i16(-1); text('End Zonemark File. >=)')
with open(sys.argv[1], 'wb') as f:
    for r in recs: f.write(r.ljust(128, b'\0'))
PY

home=$work/home; mkdir -p "$home"
printf '[General]\nShow Intro=1\nShow Tips=1\n[Colour Options]\nStandard=255\nSelected=65535\n' >"$home/Zonemark.ini"
export ZONEMARK_HOME=$home
gui_run "$work/app.log" "$exe" --no-splash "$work/shop.zon" >/dev/null
gui_wait_window '^Zonemark' 20 >/dev/null || { echo "shots: no main window" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 1.5
# Without a window manager the window gets the keyboard only when told.
xdotool windowfocus --sync "$GUI_WIN" 2>/dev/null
sleep 0.3
# The canvas frame picContainer starts at (120, 2100) twips in the client area.
cx=8; cy=140
at() { echo $((cx + $1)) $((cy + $2)); }  # a point of the frame, from its corner
shot() { sleep 0.6; gui_shot "$out/$1.png"; echo "shots: $out/$1.png"; }

shot zoom-100
# Point mode: select the hexagon, E, Tab to make corner 0 active; then
# 200 % about its middle with Ctrl+wheel.
gui_click $(at 190 230); sleep 0.4
gui_key e; sleep 0.3
gui_key Tab; sleep 0.3
shot point-mode-100
# Corner 0 dragged 30 pixels left and 20 up; a midpoint dragged out.
gui_drag $(at 140 200) $(at 110 180) 6; sleep 0.3
gui_drag $(at 250 205) $(at 270 170) 6; sleep 0.3
shot point-mode-dragged
gui_move $(at 190 230); sleep 0.2
xdotool keydown ctrl click 4 click 4 keyup ctrl; sleep 0.4
shot point-mode-200
gui_key Escape; sleep 0.2
# 25 %: Ctrl+1, then Ctrl+- four times (66 2/3, 50, 33 1/3, 25).
gui_key ctrl+1; sleep 0.3
for _ in 1 2 3 4; do gui_key ctrl+minus; sleep 0.2; done
shot zoom-25
# 800 % about the hexagon's first corner, image pixel (140, 200): at 25 %
# the picture is centred, so the corner is found from where the frame shows it.
gui_key ctrl+1; sleep 0.3
for _ in $(seq 1 15); do xdotool click 4; xdotool keydown shift click 4 keyup shift; done
sleep 0.3
gui_move $(at 140 200); sleep 0.2
for _ in 1 2 3 4 5 6; do xdotool keydown ctrl click 4 keyup ctrl; sleep 0.25; done
shot zoom-800
exit 0
