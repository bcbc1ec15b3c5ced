#!/bin/sh
# Headless machines of one online match on this machine, over loopback, with the faults of
# --lossy on every packet they send unreliably:
#   online.sh ZERK_SIM CASE PORT
# CASE: pair (two machines), four (four machines), leaver (one of three drops out),
#       refused (a machine with other match settings is turned away), hostile (a client
#       that also floods the host with packets no honest machine sends), mismatch (one
#       machine's match goes wrong: every machine stops, says so and where its replay is,
#       and the replays show from which tick the faulty machine's match parted), rejoin
#       (a client drops out and comes back), goes (as leaver, in a match whose leavers
#       leave the match).
# Every machine that plays on must end with the same digest, and that digest must be the
# one a single machine gets from the controls the host recorded.
set -eu
sim=$1 case=$2 port=$3
# Runs of the cases side by side (other build trees on the same machine) would meet on the
# fixed ports: each run moves its port by its process number, keeping the cases apart.
port=$((port + ($$ % 200) * 16))  # stays below the ephemeral ports
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; for f in "$work"/*.out "$work"/*.err; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done; exit 1; }
value() { sed -n "s/^$2=//p" "$1"; }

# A host and its clients; the host is started first, the clients join it.
play() {
  machines=$1 ticks=$2; shift 2
  # shellcheck disable=SC2086
  "$sim" --host "$port" --machines "$machines" --seed 11 --ticks "$ticks" --game-type 0 --players 8 \
         --tick-ms 0 --lossy 3,2,5 --write-keys host.keys ${host_extra:-} > m0.out 2> m0.err &
  pids=$!
  sleep 0.3
  i=1
  while [ "$i" -lt "$machines" ]; do
    extra=""
    [ "$i" = 1 ] && extra="$*"
    # shellcheck disable=SC2086
    "$sim" --join "127.0.0.1:$port" --tick-ms 0 --lossy 3,2,5 $extra > "m$i.out" 2> "m$i.err" &
    pids="$pids $!"
    i=$((i + 1))
    sleep 0.3  # machines are numbered in the order they join
  done
  for p in $pids; do wait "$p" || fail "a machine ended with an error"; done
}

same_digests() {
  expected=$(value m0.out digest)
  [ -n "$expected" ] || fail "the host printed no digest"
  for m in "$@"; do
    [ "$m" = m0 ] && [ "${hostile:-0}" = 1 ] && continue
    [ "$(value "$m.out" digest)" = "$expected" ] || fail "$m ends with another match than the host"
    [ "$(value "$m.out" packets_dropped)" = 0 ] || fail "$m dropped packets of honest machines"
    [ "$(value "$m.out" hashes_checked)" -gt 0 ] || fail "$m checked no hash"
  done
}

case "$case" in
pair)
  play 2 20000
  same_digests m0 m1
  [ "$(value m0.out rollbacks)" -gt 0 ] || fail "the lossy link caused no rollback"
  local=$("$sim" --seed 11 --ticks 20000 --game-type 0 --players 8 --keys host.keys | sed -n 's/^digest=//p')
  [ "$local" = "$(value m0.out digest)" ] || fail "a single machine plays the recorded controls to $local"
  ;;
four)
  play 4 20000
  same_digests m0 m1 m2 m3
  local=$("$sim" --seed 11 --ticks 20000 --game-type 0 --players 8 --keys host.keys | sed -n 's/^digest=//p')
  [ "$local" = "$(value m0.out digest)" ] || fail "a single machine plays the recorded controls to $local"
  ;;
leaver|goes)
  mode=computer
  [ "$case" = goes ] && mode=leave
  host_extra="--leavers $mode --record host.zrp" play 3 4000 --leave-at 1500
  [ "$(value m1.out left)" = 1 ] || fail "the machine did not leave"
  same_digests m0 m2
  # Under load the joins may come in another order: then the one that left only watched.
  if [ "$(value m1.out machine)" = 1 ]; then
    if [ "$mode" = computer ]; then
      grep -q "^# player 2: a computer player from tick" host.keys || fail "player 2 did not become a computer player"
    else
      grep -q "^# player 2: out of the match from tick" host.keys || fail "player 2 did not leave the match"
      [ "$(value m0.out players_out)" = 1 ] || fail "the host has $(value m0.out players_out) players out of the match"
    fi
  fi
  # The host's recording holds when the player was gone, and plays the match to its end.
  "$sim" --replay host.zrp > replay.out 2> replay.err || fail "the host's replay did not play"
  [ "$(value replay.out replay_ok)" = 1 ] || fail "the host's replay ends differently from its match"
  [ "$(value replay.out digest)" = "$(value m0.out digest)" ] || fail "the host's replay gives another digest"
  ;;
refused)
  # A game folder of its own whose preferences differ by one byte.
  folder=$(dirname "$sim")
  mkdir other
  cp -r "$folder"/* other/
  printf ' ' >> "other/Zerk prefs"
  "$sim" --host "$port" --seed 3 --ticks 500 --tick-ms 9 --wait 20 > m0.out 2> m0.err &
  host=$!
  sleep 0.3
  if other/zerk-sim --join "127.0.0.1:$port" --wait 10 > m1.out 2> m1.err; then fail "the other machine was let in"; fi
  grep -q "refused: the match settings (Zerk prefs) differ from the host's" m1.err || fail "no reason given"
  # The host still takes a machine with the same data; one more is too late.
  "$sim" --join "127.0.0.1:$port" --tick-ms 9 > m2.out 2> m2.err &
  client=$!
  sleep 0.5
  if "$sim" --join "127.0.0.1:$port" --wait 10 > m3.out 2> m3.err; then fail "a machine joined a started match"; fi
  grep -q "refused: the match has started" m3.err || fail "the late machine was not told why"
  wait "$client" || fail "the matching machine could not join"
  wait "$host" || fail "the host ended with an error"
  [ "$(value m0.out digest)" = "$(value m2.out digest)" ] || fail "host and client end differently"
  ;;
hostile)
  play 2 3000 --hostile 4
  hostile=1 same_digests m0 m1
  [ "$(value m0.out packets_dropped)" -gt 1000 ] || fail "the host did not drop the hostile packets"
  [ "$(value m0.out packets_dropped)" = "$(($(value m0.out packets_forged) + $(value m0.out packets_far_ahead) + \
      $(value m0.out packets_undecodable)))" ] || fail "the host dropped packets it should not have"
  ;;
mismatch)
  mkdir replays
  "$sim" --host "$port" --seed 5 --ticks 3000 --players 6 --tick-ms 0 --replays replays > m0.out 2> m0.err &
  host=$!
  sleep 0.3
  status=0
  "$sim" --join "127.0.0.1:$port" --tick-ms 0 --perturb-at 500 --replays replays > m1.out 2> m1.err || status=$?
  hs=0
  wait "$host" || hs=$?
  [ "$status" = 3 ] && [ "$hs" = 3 ] || fail "the machines did not stop out of step ($hs, $status)"
  # The first hash after the fault tells: a hash every 16 ticks, the fault after tick 500.
  tick=$(sed -n 's/.*out of step with machine 1 at tick \([0-9]*\);.*/\1/p' m0.err)
  [ -n "$tick" ] && [ "$tick" -gt 500 ] && [ "$tick" -le 600 ] || fail "the host names no tick after the fault"
  for m in 0 1; do
    grep -q "out of step with machine $((1 - m)) at tick $tick; this machine's replay is .*replays/out-of-step-machine-$m.zrp" \
      "m$m.err" || fail "machine $m did not say where its replay is"
    "$sim" --replay "replays/out-of-step-machine-$m.zrp" > "r$m.out" 2> "r$m.err" || true
  done
  [ "$(value r0.out replay_ok)" = 1 ] && [ "$(value r0.out parts_at)" = none ] || fail "the sound machine's replay parts"
  [ "$(value r1.out parts_at)" = "$tick" ] || fail "the faulty machine's replay does not show tick $tick"
  grep -q "parts from the recording machine's at tick $tick" r1.err || fail "no word of where the match parted"
  ;;
rejoin)
  # Machine 1 drops out, a computer player takes its player, and it comes back: it must
  # catch up, take its player again and end with the match of the others.
  "$sim" --host "$port" --machines 3 --seed 13 --ticks 6000 --game-type 0 --players 6 --tick-ms 3 \
         --lossy 2,1,3 > m0.out 2> m0.err &
  host=$!
  sleep 0.3
  "$sim" --join "127.0.0.1:$port" --tick-ms 3 --lossy 2,1,3 --leave-at 1000 > m1.out 2> m1.err &
  first=$!
  sleep 0.3
  "$sim" --join "127.0.0.1:$port" --tick-ms 3 --lossy 2,1,3 > m2.out 2> m2.err &
  other=$!
  wait "$first" || fail "the machine that leaves ended with an error"
  [ "$(value m1.out left)" = 1 ] || fail "the machine did not leave"
  sleep 2
  "$sim" --join "127.0.0.1:$port" --tick-ms 3 --lossy 2,1,3 > m3.out 2> m3.err || fail "the machine could not come back"
  wait "$other" || fail "the other client ended with an error"
  wait "$host" || fail "the host ended with an error"
  grep -q "machine $(value m1.out machine) came back at tick" m0.err || fail "the host did not take the machine back"
  [ "$(value m3.out machine)" = "$(value m1.out machine)" ] || fail "the machine came back as another"
  for m in m2 m3; do
    [ "$(value $m.out digest)" = "$(value m0.out digest)" ] || fail "$m ends with another match than the host"
    [ "$(value $m.out packets_dropped)" = 0 ] || fail "$m dropped packets of honest machines"
  done
  [ "$(value m3.out ticks)" = 6000 ] || fail "the machine that came back did not play to the end"
  ;;
*) echo "unknown case $case"; exit 2 ;;
esac
echo "ok: $case"
