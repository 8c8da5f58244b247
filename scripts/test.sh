#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the ctest suite
# (core, Qt, command-line, Apache and end-to-end tests), the fuzz smoke runs,
# the core tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the Debian package installed and started once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZONEMARK_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh" --test
"$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
"$root/scripts/fuzz-smoke.sh"
"$root/scripts/sanitize.sh"
"$root/scripts/package-smoke.sh" "$build"
