#!/usr/bin/env bash
# Builds and runs the fuzz targets of the file readers.
#   fuzz/run.sh build               configure and build build-fuzz (clang, ASan, UBSan)
#   fuzz/run.sh ci                  every target for 30 seconds, two at a time
#   fuzz/run.sh long SECONDS JOBS   every target for SECONDS, JOBS at a time
#   fuzz/run.sh coverage            line coverage of each target's reader files, replaying
#                                   the corpora in a build with clang's coverage mapping
# Seed corpora are made from the forged game data; findings land in build-fuzz/findings,
# and each target's last libFuzzer status line (executions, coverage) in
# build-fuzz/fuzz-logs/summary.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-fuzz

targets=(bmp_picture_fuzz tga_picture_fuzz bmp_texture_fuzz bmp_alpha_texture_fuzz raw_map_fuzz
         map_list_fuzz weapons_fuzz characters_fuzz font_sizes_fuzz prefs_fuzz sound_list_fuzz
         net_packet_fuzz replay_reader_fuzz)

build() {
  CC=clang CXX=clang++ cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZERK_FUZZ=ON -DZERK_SANITIZE=ON > /dev/null
  cmake --build "$out" -j "${ZERK_JOBS:-2}" --target fuzzers game_data
}

# Picture seeds: the small pictures as they are, the big ones cut (libFuzzer truncates
# them to max_len anyway), and a few hand-made TGA forms.
copy_small() {  # folder, find-pattern...
  local into=$1; shift
  find "$game" \( "$@" \) -type f -size -40k -print0 | sort -z | head -z -n 60 |
    while IFS= read -r -d '' f; do cp "$f" "$into/$(echo "${f#$game/}" | tr '/ ' '__')"; done || true
}

seeds() {
  game=$out/game
  [ -d "$game/pictures" ] || game=$root/build/game
  local c=$out/corpus
  mkdir -p "$c"
  for t in "${targets[@]}"; do mkdir -p "$c/$t"; done
  copy_small "$c/bmp_picture_fuzz" -name '*.bmp'
  copy_small "$c/bmp_texture_fuzz" -name '*.bmp'
  for m in "$game"/maps/*.bmp "$game"/maps/*.tga; do
    [ -f "$m" ] || continue
    local name; name=$(basename "$m" | tr ' ' '_')
    head -c 20000 "$m" > "$c/$( [[ $m == *.tga ]] && echo tga || echo bmp )_picture_fuzz/cut-$name"
  done
  # The oldest BMP header (12 bytes, 16-bit sizes) and a top-down picture.
  for t in bmp_picture_fuzz bmp_texture_fuzz; do
    printf 'BM\052\0\0\0\0\0\0\0\032\0\0\0\014\0\0\0\2\0\2\0\1\0\030\0ABCDEF\0\0GHIJKL\0\0' > "$c/$t/core-header"
    printf 'BM\106\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\1\0\0\0\376\377\377\377\1\0\030\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0ABC\0DEF\0' > "$c/$t/top-down"
  done
  printf '\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\030\0ABCDEFGHIJKL' > "$c/tga_picture_fuzz/plain"
  printf '\3id!\0\0\12\0\0\0\0\0\0\0\0\0\2\0\2\0\030\060\201ABC\001DEFGHI' > "$c/tga_picture_fuzz/rle-topdown-id"
  printf '\0\1\2\0\0\2\0\030\0\0\0\0\1\0\1\0\030\020pppppp123' > "$c/tga_picture_fuzz/colour-map-right-to-left"
  local i=0
  for f in "$game"/pictures/exp/*.bmp; do
    [ -f "$f" ] || continue
    local shadow=$game/pictures/expshadow/$(basename "$f")
    [ -f "$shadow" ] || continue
    { cat "$f"; printf '\n%%%%\n'; cat "$shadow"; } > "$c/bmp_alpha_texture_fuzz/exp-$(basename "$f")"
    i=$((i + 1)); [ $i -lt 4 ] || break
  done
  [ -f "$game/maps/default map.map" ] && head -c 8192 "$game/maps/default map.map" > "$c/raw_map_fuzz/default"
  printf '\0\1\2\3\4\5\6\7\10\11\12\13\377' > "$c/raw_map_fuzz/every-value"
  local list=$game/maps/which\ map.txt rest=""
  [ -f "$list" ] && rest=$(tail -n +2 "$list" | sed 's/^maps\\[a-z]*/maps\\back/') || true
  printf 'maps\\level.bmp\n%s\n' "$rest" > "$c/map_list_fuzz/bmp"
  printf 'maps\\level.tga\r\nmaps\\back.bmp\r\nmaps\\small.bmp\r\n' > "$c/map_list_fuzz/tga-crlf"
  printf 'default map.map\nmaps\\back.bmp\nmaps\\none.bmp' > "$c/map_list_fuzz/raw"
  if [ -f "$game/weapons/weapons.txt" ]; then
    while read -r w weight; do
      [ -f "$game/weapons/$w.txt" ] || continue
      {
        printf 'a %s\nb 1\n\n%%%%\n' "$weight"; cat "$game/weapons/$w.txt"
        for s in $(seq 1 16); do
          [ -f "$game/weapons/$w$s.txt" ] || break
          printf '\n%%%%\n'; cat "$game/weapons/$w$s.txt"
        done
      } > "$c/weapons_fuzz/$w"
    done < "$game/weapons/weapons.txt"
  fi
  printf 'a 1\n' > "$c/weapons_fuzz/bare"
  cp "$game/characters.txt" "$c/characters_fuzz/forged" 2>/dev/null || true
  printf 'one two three' > "$c/characters_fuzz/trailing"
  cp "$game/pictures/fonts/sizes.txt" "$c/font_sizes_fuzz/forged" 2>/dev/null || true
  printf '12 -3 99999999999 x 7' > "$c/font_sizes_fuzz/odd"
  cp "$game/Zerk prefs" "$c/prefs_fuzz/forged" 2>/dev/null || true
  cp "$game/weapons/sounds.txt" "$c/sound_list_fuzz/forged" 2>/dev/null || true
  printf 'gun2 a\ngun21 b\ngun22 none\npistol ../x\n# c\n' > "$c/sound_list_fuzz/stages"
  mkdir -p "$c/net_packet_fuzz"
  printf 'ZK\1\10\1\0\0\0\0' > "$c/net_packet_fuzz/bye"
  printf 'ZK\1\6\20\0\0\0\1\2\3\4\5\6\7\10' > "$c/net_packet_fuzz/hash"
  printf 'ZK\1\7\1\5\0\0\0' > "$c/net_packet_fuzz/leave"
  { printf 'ZK\1\5\3\0\0\0'; head -c 32 /dev/zero; printf '\1\1\1\0\0\0\2\5\0\6\0'; } > "$c/net_packet_fuzz/inputs"
  printf '\1\2\3\4\5\6\7\10\11\12 5 1 0 2 0\3770123456789 5 1 0 2 1 0 100 5 2 5 0 20 0 1 0 10 600 1000 1 0 100 100' \
    > "$c/prefs_fuzz/marker"
  # A replay of a short scripted match, whole and cut in its ticks.
  local sim=$root/build/game/zerk-sim
  if [ -x "$sim" ]; then
    printf '1 1 fire down\n3 1 fire up\n10 1 right down\n90 1 right up\n95 2 rope down\n200 2 rope up\n' > "$c/duel.keys"
    "$sim" --seed 3 --ticks 600 --keys "$c/duel.keys" --record "$c/replay_reader_fuzz/duel" > /dev/null 2>&1 || true
    [ -f "$c/replay_reader_fuzz/duel" ] &&
      head -c -60 "$c/replay_reader_fuzz/duel" > "$c/replay_reader_fuzz/duel-cut" || true
    rm -f "$c/duel.keys"
  fi
}

max_len() {
  case $1 in
    raw_map_fuzz) echo 1100000 ;;
    bmp_*|tga_*|replay_*) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

run_one() {  # target seconds
  local t=$1 secs=$2 logs=$out/fuzz-logs
  mkdir -p "$logs" "$out/findings/$t" "$out/corpus-found/$t"
  (cd "$out/findings/$t" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
     "$out/fuzz/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
     -max_len="$(max_len "$t")" -print_final_stats=1 \
     "$out/corpus-found/$t" "$out/corpus/$t" > "$logs/$t.log" 2>&1) && rc=0 || rc=$?
  local status
  status=$(grep -a -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$logs/$t.log" | tail -1 || true)
  echo "$t rc=$rc $status" >> "$logs/summary.txt"
  return $rc
}

run_all() {  # seconds jobs
  local secs=$1 jobs=$2
  seeds
  mkdir -p "$out/fuzz-logs"
  : > "$out/fuzz-logs/summary.txt"
  local failed=0
  printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c "$(declare -f run_one max_len); out='$out'; run_one {} $secs" || failed=1
  sort "$out/fuzz-logs/summary.txt"
  return $failed
}

# The files each target exists to exercise.
reader_files() {
  case $1 in
    bmp_picture_fuzz|tga_picture_fuzz) echo src/shell/picture_files.cpp src/terrain/map_pictures.cpp ;;
    bmp_texture_fuzz|bmp_alpha_texture_fuzz) echo src/shell/picture_files.cpp src/shell/textures.cpp ;;
    raw_map_fuzz|map_list_fuzz) echo src/terrain/map_loading.cpp ;;
    weapons_fuzz) echo src/weapons/weapon_defs.cpp src/weapons/value_reader.cpp ;;
    characters_fuzz) echo src/match/player.cpp ;;
    font_sizes_fuzz) echo src/shell/text.cpp ;;
    prefs_fuzz) echo src/setup/preferences.cpp ;;
    sound_list_fuzz) echo src/sound/sound_table.cpp ;;
    net_packet_fuzz) echo src/net/protocol.cpp src/net/session.cpp ;;
  esac
}

coverage() {
  local cov=$root/build-fuzz-cov
  local profdata cov_tool
  profdata=$(command -v llvm-profdata || command -v llvm-profdata-14)
  cov_tool=$(command -v llvm-cov || command -v llvm-cov-14)
  CC=clang CXX=clang++ cmake -S . -B "$cov" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERK_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" > /dev/null
  cmake --build "$cov" -j "${ZERK_JOBS:-2}" --target fuzzers > /dev/null
  mkdir -p "$cov/profiles"
  : > "$cov/coverage.txt"
  for t in "${targets[@]}"; do
    mkdir -p "$out/corpus-found/$t" "$out/corpus/$t"
    (cd "$cov" && LLVM_PROFILE_FILE="$cov/profiles/$t.profraw" "$cov/fuzz/$t" -runs=0 \
       -max_len="$(max_len "$t")" "$out/corpus-found/$t" "$out/corpus/$t" > "$cov/profiles/$t.log" 2>&1) || true
    "$profdata" merge -sparse "$cov/profiles/$t.profraw" -o "$cov/profiles/$t.profdata"
    # shellcheck disable=SC2046
    "$cov_tool" report "$cov/fuzz/$t" -instr-profile="$cov/profiles/$t.profdata" $(reader_files "$t") |
      awk -v t="$t" '$1 != "Filename" && $1 !~ /^-/ && NF > 9 { print t, $0 }' >> "$cov/coverage.txt"
  done
  cat "$cov/coverage.txt"
}

case "${1:-ci}" in
  build) build ;;
  seeds) seeds ;;
  ci) build && run_all 30 2 ;;
  long) run_all "${2:-600}" "${3:-8}" ;;
  coverage) coverage ;;
  *) echo "usage: $0 build|ci|long [SECONDS JOBS]|coverage" >&2; exit 2 ;;
esac
