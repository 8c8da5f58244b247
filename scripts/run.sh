#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor: scripts/run.sh [PROJECT.zon]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
exec "${ZONEMARK_BUILD_DIR:-$root/build}/zonemark" "$@"
