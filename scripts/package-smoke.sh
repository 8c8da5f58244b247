#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it on this machine, and
# starts the installed editor once under Xvfb: it opens a project over a
# Windows metafile (answering No to the conversion question) and must show
# the picture and its toolbar icons.
#   scripts/package-smoke.sh [BUILD_DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZONEMARK_BUILD_DIR:-$root/build}}" && pwd)

if [[ -z ${XDRIVE:-} ]]; then
  if [[ $(id -u) -ne 0 ]]; then echo "package: SKIP: installing the package needs root" >&2; exit 0; fi
  (cd "$build" && cpack -G DEB >/dev/null) || { echo "package: FAIL: cpack" >&2; exit 1; }
  deb=$(ls -t "$build"/zonemark_*.deb | head -n 1)
  echo "package: built $(basename "$deb")"
  # apt resolves the dependencies; dpkg alone does when apt has no package lists.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --reinstall "$deb" >/dev/null ||
    dpkg -i "$deb" >/dev/null || { echo "package: FAIL: the package does not install" >&2; exit 1; }
  for f in /usr/bin/zonemark /usr/bin/zonemark-compile /usr/libexec/zonemark/zonemark-decode \
           /usr/share/applications/zonemark.desktop \
           /usr/share/mime/packages/zonemark.xml /usr/share/icons/hicolor/48x48/apps/zonemark.png \
           /usr/share/man/man1/zonemark.1.gz /usr/share/man/man1/zonemark-compile.1.gz \
           /usr/share/doc/zonemark/copyright /usr/share/zonemark/help/check-e1.html; do
    [[ -e $f ]] || { echo "package: FAIL: $f not installed" >&2; exit 1; }
  done
  # The manual pages say what --help says; the copyright file is in Debian's machine-readable form.
  for p in zonemark zonemark-compile; do
    zcat "/usr/share/man/man1/$p.1.gz" | grep -q '^\.TH ' || { echo "package: FAIL: $p.1.gz is no manual page" >&2; exit 1; }
    zcat "/usr/share/man/man1/$p.1.gz" | grep -q 'no\\-splash\|\\-\\-lint' || { echo "package: FAIL: $p.1.gz lacks its options" >&2; exit 1; }
  done
  head -n 1 /usr/share/doc/zonemark/copyright | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "package: FAIL: copyright is not in the machine-readable format" >&2; exit 1; }
  # JSON projects have a type of their own, which the editor opens.
  grep -q '<glob pattern="\*\.zon\.json"/>' /usr/share/mime/packages/zonemark.xml &&
    grep -q '^MimeType=.*application/x-zonemark+json;' /usr/share/applications/zonemark.desktop ||
    { echo "package: FAIL: no MIME type for *.zon.json projects" >&2; exit 1; }
  /usr/bin/zonemark --version >/dev/null || { echo "package: FAIL: zonemark --version" >&2; exit 1; }
  xdrive=${XDRIVE_SH:-$root/../shared/tools/xdrive.sh}
  [[ -f $xdrive ]] || xdrive=/work/shared/tools/xdrive.sh
  if [[ ! -f $xdrive ]] || ! timeout 20 xvfb-run -a true >/dev/null 2>&1; then
    echo "package: SKIP: Xvfb cannot start here; the installed editor was not started" >&2; exit 0
  fi
  unset QT_QPA_PLATFORM
  exec bash "$xdrive" -- "$0" "$build"
fi
source "$XDRIVE"
work=$(mktemp -d -t zm-pkg.XXXXXX)
trap 'gui_stop; rm -rf "$work"' EXIT
fail() { echo "package: FAIL: $*" >&2; gui_shot /tmp/zm-package-fail.png root 2>/dev/null; exit 1; }

cp "$root/tests/fixtures/wmf/picture.wmf" "$work/"
python3 - "$work/picture.zon" <<'PY'
import struct, sys
recs = []
def text(s): recs.append(struct.pack('<H', len(s)) + s.encode('cp1252'))
def i16(v): recs.append(struct.pack('<h', v))
text('1.22'); text('Begin Zonemark File. >=)'); text('picture.wmf'); text(''); text('picture'); i16(1)
text('sun.htm'); text(''); i16(3); i16(300); i16(3450); i16(900); i16(900); i16(0)
recs.append(struct.pack('<i', 0)); recs.append(struct.pack('<i', 0))
text(''); text(''); i16(-1); i16(-1); text('End Zonemark File. >=)')
with open(sys.argv[1], 'wb') as f:
    for r in recs: f.write(r.ljust(128, b'\0'))
PY
# An installed copy keeps its settings in the user's configuration folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset ZONEMARK_HOME
mkdir -p "$XDG_CONFIG_HOME/zonemark"
printf '[General]\nShow Intro=1\n' >"$XDG_CONFIG_HOME/zonemark/Zonemark.ini"

rm -f /usr/bin/Zonemark.ini
gui_run "$work/app.log" /usr/bin/zonemark "$work/picture.zon" >/dev/null
gui_wait_window '^Zonemark' 20 >/dev/null || fail "splash"
gui_wait_gone "$GUI_WIN" 15 || fail "splash never closed"
gui_wait_window '^Convert Image Format$' 20 >/dev/null || fail "conversion question for the metafile"
sleep 0.3
gui_key alt+n
gui_wait_window '^Zonemark' 20 >/dev/null || fail "main window"
sleep 1
gui_shot "$work/main.png" || fail "screenshot"
cp "$work/main.png" /tmp/zm-package-main.png
read -r _ _ w h < <(gui_geometry)
# The toolbar (Toolbar1) and the canvas frame must not be blank: count colours.
icons=$(convert "$work/main.png" -crop 310x56+48+12 +repage -format '%k' info:)
canvas=$(convert "$work/main.png" -crop 470x260+12+145 +repage -format '%k' info:)
echo "package: window ${w}x${h}, toolbar colours $icons, canvas colours $canvas"
(( icons > 20 )) || fail "toolbar icons are not drawn"
(( canvas > 5 )) || fail "the metafile is not shown"
grep -q 'Show Intro' "$XDG_CONFIG_HOME/zonemark/Zonemark.ini" || fail "settings not in the configuration folder"
[[ ! -e /usr/bin/Zonemark.ini ]] || fail "an installed copy wrote its settings beside the program"
echo "package: PASS"
