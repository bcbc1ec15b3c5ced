#!/usr/bin/env bash
# Builds the data forge with gcc and with clang, lets each write a whole game folder and
# compares the two byte for byte: every forged file must not depend on the compiler (an
# unspecified evaluation order, a float contraction or an uninitialised byte shows here).
# Lists the files that differ and fails when there is any.
#   tools/ci/reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${ZERK_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -le 8 ] || jobs=8
out=${ZERK_REPRO_DIR:-build-repro}

for compiler in gcc clang; do
  case $compiler in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
  esac
  CC=$cc CXX=$cxx cmake -S . -B "$out/$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$out/$compiler" -j "$jobs" --target zerk-forge > /dev/null
  rm -rf "$out/$compiler-game"
  "$out/$compiler/zerk-forge" "$out/$compiler-game"
done

different=0
while IFS= read -r -d '' file; do
  relative=${file#"$out/gcc-game/"}
  if [ ! -f "$out/clang-game/$relative" ]; then
    echo "reproducible: only the gcc build forges $relative"
    different=1
  elif ! cmp -s "$file" "$out/clang-game/$relative"; then
    echo "reproducible: $relative differs between the gcc and the clang build"
    different=1
  fi
done < <(find "$out/gcc-game" -type f -print0 | sort -z)
while IFS= read -r -d '' file; do
  relative=${file#"$out/clang-game/"}
  if [ ! -f "$out/gcc-game/$relative" ]; then
    echo "reproducible: only the clang build forges $relative"
    different=1
  fi
done < <(find "$out/clang-game" -type f -print0 | sort -z)

files=$(find "$out/gcc-game" -type f | wc -l)
[ "$different" -eq 0 ] && echo "reproducible: all $files forged files are the same with gcc and clang"
exit "$different"
