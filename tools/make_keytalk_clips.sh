#!/usr/bin/env bash
# Records keytalk's fifteen key clips with espeak-ng's Mandarin voice and sox:
# silence trimmed at both ends, level normalised, then stored in the formats
# the program ships (8-bit PCM; mono 22,050 Hz, "D" stereo 16,000 Hz).
#   tools/make_keytalk_clips.sh [output folder]   (default keytalk/resources/clips)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/keytalk/resources/clips}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# clip name, spoken word, rate, channels
clips=(
  "0 零 22050 1"  "1 一 22050 1"  "2 二 22050 1"  "3 三 22050 1"  "4 四 22050 1"
  "5 五 22050 1"  "6 六 22050 1"  "7 七 22050 1"  "8 八 22050 1"  "9 九 22050 1"
  "C 乘 22050 1"  "CC 除 22050 1" "D 点 16000 2"  "J 加 22050 1"  "JJ 减 22050 1"
)

for clip in "${clips[@]}"; do
  read -r name word rate channels <<<"$clip"
  # A brisk rate keeps every clip well under half a second, so quick typing
  # is not held back by clips cutting each other off.
  espeak-ng -v cmn -s 185 -a 180 -w "$tmp/raw.wav" "$word"
  # Trim leading and trailing silence (reverse trick for the tail), leave a
  # 10 ms lead-in so the onset is not clipped, and a short fade at the end.
  sox "$tmp/raw.wav" "$tmp/trim.wav" \
    silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse pad 0.01 0
  # Words that still run long are sped up (pitch kept) to stay under 0.46 s.
  speed=$(awk -v d="$(soxi -D "$tmp/trim.wav")" 'BEGIN { print (d > 0.46) ? d / 0.46 : 1 }')
  sox "$tmp/trim.wav" "$tmp/clip.wav" tempo -s "$speed" fade t 0 -0 0.02 norm -1
  sox "$tmp/clip.wav" -b 8 -e unsigned-integer -r "$rate" -c "$channels" "$out/$name.wav" dither -s
done
