#!/bin/sh
# The golden matches: headless runs whose digests and per-tick traces must never move.
#
#   golden.sh check SIM GOLDEN_DIR MAP TYPE   replays the recorded runs of one map and game type
#   golden.sh record SIM GOLDEN_DIR           plays every planned run again and rewrites digests.txt
#
# Each line of digests.txt is one run: map, game type, players, seed, ticks asked, key script
# ("-" for computer players only), then what the runner printed, timings left out.
set -u
mode=$1
sim=$2
dir=$3

# One run of the runner, summed up on one line in the form of digests.txt.
run() {
    map=$1 type=$2 players=$3 seed=$4 ticks=$5 keys=$6
    set -- --seed "$seed" --ticks "$ticks" --players "$players" --game-type "$type" \
        --maps "$dir/maps/$map.txt" --trace 0
    if [ "$keys" != "-" ]; then set -- "$@" --keys "$dir/$keys"; fi
    out=$("$sim" "$@") || { echo "$map $type $players $seed $ticks $keys runner failed"; return; }
    said=$(printf '%s\n' "$out" | grep -v -e '^seed=' -e '^players=' -e '^game_type=' -e '^us_per_tick' |
        tr '\n' ' ' | sed 's/ $//')
    # One write per line: runs recorded side by side do not mix their lines.
    printf '%s %s %s %s %s %s %s\n' "$map" "$type" "$players" "$seed" "$ticks" "$keys" "$said"
}

# What is played: every map, game type and number of players for twenty seeds. The
# unlimited game runs longest (deaths, crates, ropes and regrowth pile up); the timed games
# run past their 30 seconds for a few seeds so that their end is in; the others run long
# enough for deaths and, with eight players, often an end.
plan() {
    for map in rootcaves skyreach warrens quarry; do
        for type in 0 1 2 3 4 5; do
            for players in 2 4 8; do
                seed=1
                while [ $seed -le 20 ]; do
                    case $type in
                    0) if [ $seed -le 3 ]; then ticks=12000; else ticks=2000; fi ;;
                    1 | 2) if [ $seed -le 2 ]; then ticks=3300; else ticks=600; fi ;;
                    *) ticks=1000 ;;
                    esac
                    echo "$map $type $players $seed $ticks -"
                    seed=$((seed + 1))
                done
            done
        done
        # Two players at the keys, with computer players beside them.
        for players in 2 4 8; do
            for seed in 1 2 3; do echo "$map 0 $players $seed 4000 duel.keys"; done
        done
    done
}

case $mode in
record)
    # Six runs at a time; the file is sorted so that a new recording compares line by line.
    plan | xargs -P 6 -L 1 sh "$0" one "$sim" "$dir" | sort -k1,1 -k2,2n -k3,3n -k4,4n -k6,6 \
        >"$dir/digests.txt.new" && mv "$dir/digests.txt.new" "$dir/digests.txt"
    ;;
one)
    run "$4" "$5" "$6" "$7" "$8" "$9"
    ;;
check)
    want_map=$4 want_type=$5
    failed=0 checked=0
    while read -r map type players seed ticks keys expected; do
        [ "$map" = "$want_map" ] && [ "$type" = "$want_type" ] || continue
        got=$(run "$map" "$type" "$players" "$seed" "$ticks" "$keys")
        checked=$((checked + 1))
        if [ "$got" != "$map $type $players $seed $ticks $keys $expected" ]; then
            echo "differs: $map, game type $type, $players players, seed $seed, $ticks ticks, keys $keys"
            echo "  golden: $expected"
            echo "  now:    ${got#"$map $type $players $seed $ticks $keys "}"
            failed=$((failed + 1))
        fi
    done <"$dir/digests.txt"
    echo "$checked runs of $want_map, game type $want_type: $failed differ"
    [ $checked -gt 0 ] && [ $failed -eq 0 ]
    ;;
*)
    echo "usage: golden.sh check SIM GOLDEN_DIR MAP TYPE | record SIM GOLDEN_DIR" >&2
    exit 2
    ;;
esac
