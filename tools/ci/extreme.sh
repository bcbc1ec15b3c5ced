#!/usr/bin/env bash
# Plays matches with weapon data at the ends of what the files can hold: copies a game
# folder, rewrites every weapon and stage file there with extreme values (one variant at
# a time), and runs the soak (its invariants every tick) and the headless runner (its
# tick times) on each copy. Fails on a crash, a hang, a broken invariant or a non-zero
# exit; prints each variant's tick times as ratios of the 15 ms frame.
#   tools/ci/extreme.sh [GAME_FOLDER] [TICKS]
# ZERK_EXTREME_VARIANTS picks variants (issue top bottom random1 ...), ZERK_EXTREME_KEEP
# keeps the rewritten folders in that folder.
# The sanitizer build's folder (build-asan/game, from tools/ci/sanitize.sh) also reports
# undefined behaviour on the way.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/game}
ticks=${2:-20000}
limit=${ZERK_EXTREME_TIMEOUT:-900}
# In a sanitizer build any report ends the run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
[ -x "$game/zerk-soak" ] && [ -x "$game/zerk-sim" ] || { echo "extreme: no zerk-soak and zerk-sim in $game" >&2; exit 2; }
variants=${ZERK_EXTREME_VARIANTS:-issue top bottom random1 random2 random3}
if [ -n "${ZERK_EXTREME_KEEP:-}" ]; then
  scratch=$ZERK_EXTREME_KEEP  # the rewritten folders stay there for a closer look
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi

# The integer fields of a weapon file and of a stage file (the others are numbers).
weaponIntegers=" 1 2 3 4 7 8 10 "
stageIntegers=" 13 16 18 21 22 23 24 25 27 29 "
# 16-bit fields: the others take any 32-bit integer.
weapon16=" 4 7 10 "
stage16=" 13 16 21 22 23 24 25 27 "
floatExtremes=(3e38 -3e38 1e30 -1e30 1e-38 0 -0 1 -1 1000000 0.999999)
intExtremes=(2147483647 -2147483648 32767 -32768 0 1 -1 1000000000)

# value VARIANT FILE_KIND FIELD: the value a field gets in that variant.
value() {
  local variant=$1 kind=$2 f=$3 integers sixteen
  if [ "$kind" = weapon ]; then integers=$weaponIntegers sixteen=$weapon16; else integers=$stageIntegers sixteen=$stage16; fi
  local isInt=0 is16=0
  [[ $integers == *" $f "* ]] && isInt=1
  [[ $sixteen == *" $f "* ]] && is16=1
  case $variant in
    top)
      if [ $isInt = 0 ]; then echo 3e38; elif [ $is16 = 1 ]; then echo 32767; else echo 2147483647; fi ;;
    bottom)
      if [ $isInt = 0 ]; then echo -3e38; elif [ $is16 = 1 ]; then echo -32768; else echo -2147483648; fi ;;
    issue)
      # The faults first reported: billions of rounds fired in a frame, huge impulses and
      # spreads, a 32 767-way burst, a chain that bursts every frame, a crater the size of
      # the level.
      if [ "$kind" = weapon ]; then
        local w=(x 2000000000 2000000000 2000000000 0 1e30 1e30 100 0 0 32767 3e38 3e38 3e38)
        echo "${w[$f]}"
      else
        local s=(x 25 0 3e38 -3e38 1e30 -3e38 1e30 1.5 3e38 0 3e38 3e38 0 3e38 3e38 1 3600 1 3e38 3e38 1 32767 32767 32767 -32768 1 0 1 1)
        echo "${s[$f]}"
      fi ;;
    random*)
      if [ $isInt = 0 ]; then echo "${floatExtremes[RANDOM % ${#floatExtremes[@]}]}"
      else echo "${intExtremes[RANDOM % ${#intExtremes[@]}]}"; fi ;;
  esac
}

# Rewrites every weapon and stage file of the copy; chains get all their stages and pictures.
rewrite() {
  local variant=$1 folder=$2 file base name stage f next
  for file in "$folder"/weapons/*.txt; do
    base=$(basename "$file" .txt)
    [ "$base" = weapons ] && continue
    if [[ $base =~ ^(.*[^0-9])([0-9]+)$ ]]; then
      name=${BASH_REMATCH[1]} stage=${BASH_REMATCH[2]}
      [ "$stage" = 1 ] || continue
      for stage in $(seq 1 16); do
        : > "$folder/weapons/$name$stage.txt"
        for f in $(seq 1 28); do value "$variant" stage "$f" >> "$folder/weapons/$name$stage.txt"; done
        next=$(value "$variant" stage 29)
        [ "$stage" = 16 ] && next=0
        echo "$next" >> "$folder/weapons/$name$stage.txt"
        [ -f "$folder/pictures/projectile/$name$stage.bmp" ] ||
          cp "$folder/pictures/projectile/${name}1.bmp" "$folder/pictures/projectile/$name$stage.bmp"
      done
    else
      : > "$file"
      for f in $(seq 1 13); do value "$variant" weapon "$f" >> "$file"; done
    fi
  done
}

failed=0
for variant in $variants; do
  folder="$scratch/$variant"
  rm -rf "$folder"
  cp -r "$game" "$folder"
  [[ $variant == random* ]] && RANDOM=${variant#random}
  rewrite "$variant" "$folder"
  seed=${variant//[!0-9]/}
  seed=${seed:-7}
  if ! timeout "$limit" "$folder/zerk-soak" --ticks "$ticks" --seed "$seed" > "$folder/soak.txt" 2>&1; then
    echo "extreme: $variant: the soak failed or ran out of time:"
    tail -5 "$folder/soak.txt"
    failed=1
    continue
  fi
  if ! timeout "$limit" "$folder/zerk-sim" --seed "$seed" --ticks "$ticks" --players 8 > "$folder/sim.txt" 2>&1; then
    echo "extreme: $variant: the runner failed or ran out of time:"
    tail -5 "$folder/sim.txt"
    failed=1
    continue
  fi
  awk -F= -v v="$variant" '
    /^us_per_tick_median=/ { m = $2 } /^us_per_tick_p99=/ { p = $2 } /^shots=/ { s = $2 }
    END { printf "extreme: %-8s median %.3f, p99 %.3f of the 15 ms frame, %d shots\n", v, m / 15000, p / 15000, s }' "$folder/sim.txt"
  grep -E "^(peak_particles|peak_projectiles|invariant_failures)=" "$folder/soak.txt" | tr '\n' ' '
  echo
done
exit "$failed"
