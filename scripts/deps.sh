#!/usr/bin/env bash
# Installs the Debian packages Zonemark needs to build, run and test.
# Calls apt-get only when something is missing, so a second run is instant.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins
  libmagick++-6.q16-dev libmagickcore-6.q16-6-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core nlohmann-json3-dev
)
# Packages only the tests need (a real X server, clipboard, a map server,
# a browser and Node.js for the browser tests).
TEST_PACKAGES=(xvfb xdotool xclip imagemagick openbox apache2 python3 dpkg-dev chromium)

want=("${PACKAGES[@]}")
if [[ ${1:-} == --test ]]; then
  want+=("${TEST_PACKAGES[@]}")
  # Node.js usually comes with the machine (with its own npm); Debian's only
  # when it is missing, since Debian's npm conflicts with another Node.js.
  if ! command -v npm >/dev/null; then want+=(nodejs npm); fi
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then exit 0; fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
