#!/usr/bin/env bash
# Makes the program's sounds in resources/sounds: speech from espeak-ng,
# shaped with sox into a squawky parrot voice; "wack" is synthesised.
# Short mono 16-bit files at 16 kHz keep the repository small.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/resources/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# say NAME TEXT PITCH SPEED SHIFT: a parrot voice, raised by SHIFT cents.
say() {
  espeak-ng -v en+f3 -p "$3" -s "$4" -w "$tmp/$1.raw.wav" "$2"
  sox "$tmp/$1.raw.wav" -r 16000 -c 1 -b 16 "$out/$1.wav" \
    pitch "$5" overdrive 8 highpass 400 treble 6 fade t 0.01 0 0.05 norm -3
}

say zonemark1 "Zonemark!" 80 150 500
say polly1 "Squawk!" 99 180 700
say polly2 "Pretty Polly!" 90 190 600
say polly3 "Arrrgh!" 70 140 500
say polly4 "Hello sailor!" 85 180 600
say revorir "Ahoy there!" 60 160 200

# A cartoon slap: a short noise burst with a falling tone under it.
sox -n -r 16000 -c 1 -b 16 "$tmp/noise.wav" synth 0.12 brownnoise fade q 0.002 0.12 0.1
sox -n -r 16000 -c 1 -b 16 "$tmp/tone.wav" synth 0.18 sine 420-90 fade q 0.005 0.18 0.12
sox -m "$tmp/noise.wav" "$tmp/tone.wav" "$out/wack.wav" norm -2
ls -l "$out"
