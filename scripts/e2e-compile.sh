#!/usr/bin/env bash
# End to end under Xvfb: start the editor with a project on the command line
# (a path with a space, unquoted), compile client side through Toolbar1 and
# the dialogs and read the HTML from the clipboard; then compile server side
# (NCSA) and check the map file; leave through Exit, answering the save question.
# A second pass edits with undo, redo and the keyboard: two rectangles drawn,
# both undone, one redone and nudged, saved with Ctrl+S; the saved project is
# opened again and compiled, and the map file compared with the expected one.
#   scripts/e2e-compile.sh [BUILD_DIR]      (default: build)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${ZONEMARK_BUILD_DIR:-$root/build}}
exe=$build/zonemark
[[ -x $exe ]] || { echo "e2e: $exe not built" >&2; exit 2; }
if [[ -z ${XDRIVE:-} ]]; then
  xdrive=${XDRIVE_SH:-$root/../shared/tools/xdrive.sh}
  [[ -f $xdrive ]] || xdrive=/work/shared/tools/xdrive.sh
  # 77 tells ctest the test was skipped.
  [[ -f $xdrive ]] || { echo "e2e: SKIP: no Xvfb driver (shared/tools/xdrive.sh) found" >&2; exit 77; }
  command -v Xvfb >/dev/null || { echo "e2e: SKIP: Xvfb is not installed" >&2; exit 77; }
  if ! timeout 20 xvfb-run -a true >/dev/null 2>&1; then
    echo "e2e: SKIP: Xvfb cannot start on this machine" >&2; exit 77
  fi
  # The test runner may have asked Qt for its offscreen platform: this test needs X.
  unset QT_QPA_PLATFORM
  exec bash "$xdrive" -- "$0" "$build"
fi
source "$XDRIVE"
trap gui_stop EXIT

work=$(mktemp -d -t zm-e2e.XXXXXX)
trap 'gui_stop; rm -rf "$work"' EXIT
mkdir -p "$work/my maps"
convert -size 200x100 xc:white "$work/my maps/shop.gif" || exit 2
# A version 1.22 project: one rectangle (top 300, left 150, height 750, width 1500).
python3 - "$work/my maps/my shop.zon" <<'PY'
import struct, sys
recs = []
def text(s): recs.append(struct.pack('<H', len(s)) + s.encode('cp1252'))
def i16(v): recs.append(struct.pack('<h', v))
def i32s(*vs): recs.append(b''.join(struct.pack('<i', v) for v in vs))
text('1.22'); text('Begin Zonemark File. >=)'); text('shop.gif'); text(''); text('shop'); i16(1)
text('products.htm'); text(''); i16(2); i16(300); i16(150); i16(750); i16(1500); i16(0)
recs.append(struct.pack('<i', 0)); recs.append(struct.pack('<i', 0))
text(''); text(''); i16(-1); i16(-1); text('End Zonemark File. >=)')
with open(sys.argv[1], 'wb') as f:
    for r in recs: f.write(r.ljust(128, b'\0'))
PY

fail() { echo "e2e: FAIL: $*" >&2; gui_shot "$work/fail.png" root 2>/dev/null && cp "$work/fail.png" /tmp/zm-e2e-fail.png; exit 1; }
ok() { echo "e2e: ok: $*"; }

home=$work/home; mkdir -p "$home"
# A settings folder of its own, with the introduction already turned off.
printf '[General]\nShow Intro=1\nFormat Prompt=1\n[Colour Options]\nSelected=65535\n' >"$home/Zonemark.ini"
export ZONEMARK_HOME=$home
HOME=$home gui_run "$work/app.log" "$exe" "$work/my maps/my" "shop.zon" >/dev/null
# The splash (also titled "Zonemark") comes first and hands over to frmMain.
gui_wait_window '^Zonemark' 20 >/dev/null || fail "splash window"
splash=$GUI_WIN
gui_wait_gone "$splash" 15 || fail "splash never closed"
gui_wait_window '^Zonemark' 20 >/dev/null || fail "main window"
main=$GUI_WIN
sleep 1
# Toolbar1: 720,180 twips, 4635 wide, seven buttons; Compile is the fourth.
# The layout sits below the menu bar (about 20 pixels).
compile_x=$(( 48 + (4635 / 15) * 7 / 14 ))
compile_y=$(( 20 + 12 + 28 ))
click_compile() { gui_use_window "$main"; gui_click "$compile_x" "$compile_y"; }

# Client side.
click_compile
gui_wait_window '^Select Format$' 10 >/dev/null || fail "frmFormatChoice"
sleep 0.5
gui_key Return
gui_wait_window '^ImageMap Options$' 10 >/dev/null || fail "frmMapName"
sleep 0.3
gui_key ctrl+a; gui_type "shop"; gui_key Return
gui_wait_window '^ImageMap code compiled\.$' 10 >/dev/null || fail "client message"
gui_key Return
sleep 0.5
clip=$(gui_clipboard) || fail "clipboard has no owner"
printf '%s' "$clip" | grep -q '<IMG SRC="shop.gif" USEMAP="#shop"' || fail "IMG tag: $clip"
printf '%s' "$clip" | grep -q '<AREA SHAPE=RECT COORDS="10, 20,110, 70" HREF="products.htm">' || fail "AREA: $clip"
printf '%s' "$clip" | od -c | grep -q '\\r  \\n' || fail "CR LF line ends"
ok "client side HTML on the clipboard"

# Server side, NCSA.
click_compile
gui_wait_window '^Select Format$' 10 >/dev/null || fail "frmFormatChoice 2"
sleep 0.5
gui_key alt+s
sleep 0.3
gui_key Return
gui_wait_window '^ImageMap Options$' 10 >/dev/null || fail "frmServerSide"
sleep 0.3
gui_type "index.htm"; gui_key Return
gui_wait_window '^Compile to Map File$' 10 >/dev/null || fail "save dialog"
sleep 0.5
gui_key ctrl+a; gui_type "$work/my maps/shop.map"; gui_key Return
gui_wait_window '^ImageMap code compiled\.$' 10 >/dev/null || fail "server message"
gui_key Return
map="$work/my maps/shop.map"
[[ -f $map ]] || fail "no map file"
grep -q '^default  index.htm$' "$map" || fail "default line"
grep -q '^rectangle  products.htm  10,20 110,70' "$map" || fail "rectangle line"
tail -c 3 "$map" | od -An -c | grep -q '\\n  \\r  \\n' || fail "map file ends in LF CR LF"
clip=$(gui_clipboard) || fail "clipboard after server compile"
printf '%s' "$clip" | grep -q 'shop.map">' || fail "anchor: $clip"
printf '%s' "$clip" | grep -q 'ISMAP>' || fail "ISMAP tag"
ok "server side map file and anchor"

# Leave through Exit (the sixth button of Toolbar1): the options dialogs have
# marked the document changed, so the save question comes; answer No.
exit_x=$(( 48 + (4635 / 15) * 11 / 14 ))
gui_use_window "$main"; gui_click "$exit_x" "$compile_y"
gui_wait_window '^Changes not saved\.\.\.$' 10 >/dev/null || fail "save question on exit"
sleep 0.3
gui_key alt+n
gui_wait_gone "$main" 10 || fail "the editor did not end after the save question"
ok "exit asks to save and ends"

# ---- Undo, redo and the keyboard ---------------------------------------------
# Where the 200 x 100 white picture shows in the window: every other place
# follows from it, whatever sits above the content.
locate_canvas() {
  gui_shot "$work/now.png" || fail "screenshot"
  convert "$work/now.png" ppm:"$work/now.ppm" || fail "screenshot to ppm"
  read -r canvas_x canvas_y < <(python3 - "$work/now.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
parts, pos = [], 0
while len(parts) < 4:  # P6 width height maxval, separated by blanks
    while data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while not data[pos:pos + 1].isspace(): pos += 1
    parts.append(data[start:pos])
w, h = int(parts[1]), int(parts[2])
pix = data[pos + 1:]
for y in range(h):
    run = 0
    for x in range(w):
        i = 3 * (y * w + x)
        run = run + 1 if pix[i:i + 3] == b'\xff\xff\xff' else 0
        if run == 200 and (x + 1 == w or pix[i + 3:i + 6] != b'\xff\xff\xff'):
            print(x - 199, y); sys.exit(0)
print(-1, -1)
PY
)
  [[ $canvas_x -ge 0 ]] || fail "the picture is not in sight"
}
# The other controls keep their places relative to the picture, which sits
# at (147, 225) in the window as laid out with no bar above the content.
shift_x() { echo $(( $1 + canvas_x - 147 )); }
shift_y() { echo $(( $1 + canvas_y - 225 )); }
draw_rectangle() {  # x1 y1 x2 y2 (picture pixels) url
  gui_use_window "$main"
  gui_click "$(shift_x 78)" "$(shift_y 109)"  # Draw Rectangle
  sleep 0.3
  gui_drag $(( canvas_x + $1 )) $(( canvas_y + $2 )) $(( canvas_x + $3 )) $(( canvas_y + $4 )) 6
  gui_wait_window '^Add hotspot URL$' 10 >/dev/null || fail "URL question for $5"
  sleep 0.3
  gui_type "$5"; gui_key Return
  sleep 0.5
  gui_use_window "$main"
}
leave() {  # the question Exit asks, answered No
  gui_use_window "$main"; gui_click "$(shift_x "$exit_x")" "$(shift_y "$compile_y")"
  gui_wait_window "$1" 10 >/dev/null || fail "question on exit: $1"
  sleep 0.3
  gui_key alt+n
  gui_wait_gone "$main" 10 || fail "the editor did not end"
}
# Edit, save and leave; the project it started from stays as it was. The
# tool guides are turned off too.
printf '[General]\nShow Intro=1\nTool Tips=1\nFormat Prompt=1\n[Colour Options]\nSelected=65535\n' \
  >"$home/Zonemark.ini"
HOME=$home gui_run "$work/app2.log" "$exe" --no-splash "$work/my maps/my shop.zon" >/dev/null
gui_wait_window '^Zonemark' 20 >/dev/null || fail "main window, second start"
main=$GUI_WIN
sleep 1
locate_canvas
draw_rectangle 120 10 180 40 "a.htm"
draw_rectangle 130 60 190 90 "b.htm"
# With no window manager, the keyboard comes back to the window only when asked.
xdotool windowfocus --sync "$main" || fail "focus the main window"
sleep 0.3
gui_key ctrl+z ctrl+z
sleep 0.3
gui_key ctrl+y            # a.htm is back, selected, with the pointer tool
sleep 0.3
gui_key shift+Right Down  # nudged 10 pixels right, 1 down
sleep 0.3
gui_key ctrl+shift+s  # Save As: the project it started from stays as it was
gui_wait_window '^Save Zonemark File$' 10 >/dev/null || fail "save dialog"
sleep 0.5
gui_key ctrl+a; gui_type "$work/my maps/undone.zon"; gui_key Return
sleep 1
[[ -f "$work/my maps/undone.zon" ]] || fail "Save As wrote no project"
leave '^Compile\.\.\.$'  # saved, not compiled
ok "drawn, undone, redone, nudged and saved"
# Open what was saved and compile it to a map file.
HOME=$home gui_run "$work/app3.log" "$exe" --no-splash "$work/my maps/undone.zon" >/dev/null
gui_wait_window '^Zonemark' 20 >/dev/null || fail "main window, third start"
main=$GUI_WIN
sleep 1
locate_canvas
gui_click "$(shift_x "$compile_x")" "$(shift_y "$compile_y")"
gui_wait_window '^Select Format$' 10 >/dev/null || fail "frmFormatChoice 3"
sleep 0.5
gui_key alt+s
sleep 0.3
gui_key Return
gui_wait_window '^ImageMap Options$' 10 >/dev/null || fail "frmServerSide 3"
sleep 0.3
gui_type "index.htm"; gui_key Return
gui_wait_window '^Compile to Map File$' 10 >/dev/null || fail "save dialog 3"
sleep 0.5
gui_key ctrl+a; gui_type "$work/my maps/undone.map"; gui_key Return
gui_wait_window '^ImageMap code compiled\.$' 10 >/dev/null || fail "server message 3"
gui_key Return
# The drawing starts at the drag's first movement (130,15) and ends at
# (180,40); the nudge adds (10,1). Everything after the comment lines:
printf 'default  index.htm\nrectangle  products.htm  10,20 110,70\nrectangle  a.htm  140,16 190,41\n\r\n' \
  >"$work/expected.map"
grep -v '^#' "$work/my maps/undone.map" >"$work/undone.body"
cmp -s "$work/expected.map" "$work/undone.body" ||
  fail "map file of the saved project: $(od -c "$work/undone.body" | head -20)"
ok "the saved project compiles to the expected map"
leave '^Changes not saved\.\.\.$'  # the options dialog changed the document
echo "e2e: PASS"
