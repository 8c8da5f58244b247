#!/usr/bin/env bash
# The browser test as ctest runs it: installs axe-core from the lock file
# into the build folder (once), writes the pages, and drives headless
# Chromium over them. Exits 77 (skipped) without Chromium or Node.js.
#   tests/browser/run.sh MAKE_PAGES_PROGRAM WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
make_pages=$1
work=$2
for tool in chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/deps.sh --test installs it); skipping the browser test" >&2
    exit 77
  fi
done
mkdir -p "$work/pages"
# npm ci only when the lock file changed since the last install.
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [[ ! -d $work/node_modules/axe-core ]]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
rm -f "$work"/pages/*
"$make_pages" "$work/pages" 20 300 2026 10
node "$here/browser_test.mjs" "$work/pages" "$work/node_modules/axe-core/axe.min.js"
