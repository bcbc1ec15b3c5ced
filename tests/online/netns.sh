#!/bin/sh
# Headless machines of one online match, each in a network namespace of its own, joined
# through a bridge by links that really delay, jitter, repeat, reorder and lose packets:
#   netns.sh ZERK_SIM [TICKS]
# Each machine's link passes a hub (vde_switch) and a wire filter (wirefilter: delay with
# jitter, repeats, no first-in-first-out so that packets overtake each other); nftables in
# each machine's namespace loses packets. Two machines with one human each, then four
# machines with two humans each, play TICKS ticks (20000 unless given) at the game's pace.
# Every machine must end with the same digest, equal to what one machine plays alone from
# the controls the host recorded. A third run cuts one client off for a few seconds (a
# partition) and the match must come through it. The figures of each run are printed as
# name=value lines. Needs root (namespaces); everything it makes is removed on exit.
set -eu
sim=$(realpath "$1")
ticks=${2:-20000}
[ "$(id -u)" = 0 ] || { echo "netns.sh: needs root for network namespaces"; exit 77; }
for tool in ip nft vde_switch wirefilter; do
  command -v "$tool" > /dev/null || { echo "netns.sh: $tool is missing (build.sh harden installs it)"; exit 77; }
done

# One way, per link: a packet between two machines crosses two links, so 25 ms each way
# give a 100 ms round trip; 10 ms of jitter per link gives 20 ms on a one-way trip.
link_ms=25 link_jitter=10 repeats=1 loss_per_mille=20
# Names of this run only, so that runs side by side never meet.
tag="zk$$"
tag=$(printf '%s' "$tag" | cut -c1-7)
work=$(mktemp -d)
sw="${tag}sw"
namespaces=""
cleanup() {
  for ns in $namespaces; do
    ip netns pids "$ns" 2> /dev/null | xargs -r kill 2> /dev/null || true
  done
  sleep 0.2
  for ns in $namespaces; do
    ip netns pids "$ns" 2> /dev/null | xargs -r kill -9 2> /dev/null || true
    ip netns del "$ns" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err "$work"/*.log; do [ -f "$f" ] && { echo "== ${f##*/}"; tail -n 40 "$f"; }; done
  exit 1
}
value() { sed -n "s/^$2=//p" "$1"; }
inns() { ip netns exec "$@"; }

# The switch: a namespace holding the bridge every machine's link ends on.
ip netns add "$sw"; namespaces="$sw"
inns "$sw" ip link set lo up
inns "$sw" ip link add shared type bridge
inns "$sw" ip link set shared up

# Machine i: namespace ${tag}h$i, address 10.77.0.(i+1), its link a veth whose far end
# sits on a bridge of its own in the switch with tap a$i; the hub and wire filter join
# tap a$i to tap b$i, which is on the shared bridge.
add_machine() {
  i=$1 ns="${tag}h$1"
  ip netns add "$ns"; namespaces="$namespaces $ns"
  ip link add "${tag}v$i" type veth peer name "${tag}p$i"
  ip link set "${tag}v$i" netns "$ns"
  ip link set "${tag}p$i" netns "$sw"
  inns "$ns" ip link set lo up
  inns "$ns" ip link set "${tag}v$i" name eth0
  inns "$ns" ip addr add "10.77.0.$((i + 1))/24" dev eth0
  inns "$ns" ip link set eth0 up
  inns "$sw" ip link add "br$i" type bridge
  inns "$sw" ip tuntap add dev "a$i" mode tap
  inns "$sw" ip tuntap add dev "b$i" mode tap
  inns "$sw" ip link set "${tag}p$i" master "br$i"
  inns "$sw" ip link set "a$i" master "br$i"
  inns "$sw" ip link set "b$i" master shared
  for d in "${tag}p$i" "a$i" "b$i" "br$i"; do inns "$sw" ip link set "$d" up; done
  mkdir -p "$work/hub$i"
  inns "$sw" vde_switch --daemon --hub --tap "a$i" --sock "$work/hub$i" < /dev/null > "$work/hub$i.log" 2>&1
  inns "$sw" setsid -f sh -c "sleep infinity | wirefilter -v $work/hub$i:tap://b$i -d $link_ms+$link_jitter -D $repeats -N" \
    < /dev/null > "$work/wire$i.log" 2>&1
  # Loss on what the machine sends: every packet leaves one machine once.
  inns "$ns" nft -f - << EOF
table inet zerkloss {
  chain out {
    type filter hook output priority 0; policy accept;
    oifname "eth0" numgen random mod 1000 < $loss_per_mille drop
  }
}
EOF
}
for i in 0 1 2 3; do add_machine "$i"; done
# Static neighbours: no address resolution lost or delayed on the way.
for i in 0 1 2 3; do
  for j in 0 1 2 3; do
    [ "$i" = "$j" ] && continue
    mac=$(inns "${tag}h$j" cat /sys/class/net/eth0/address)
    inns "${tag}h$i" ip neigh replace "10.77.0.$((j + 1))" lladdr "$mac" dev eth0 nud permanent
  done
done
sleep 1  # the hubs and filters come up
inns "${tag}h1" ping -c 20 -i 0.05 -W 2 10.77.0.1 > "$work/ping.log" 2>&1 || true
rtt=$(sed -n 's|.*= [0-9.]*/\([0-9.]*\)/\([0-9.]*\)/\([0-9.]*\).*|\1 \3|p' "$work/ping.log")
[ -n "$rtt" ] || fail "the machines cannot reach each other"
echo "link_rtt_avg_ms=${rtt% *}"
echo "link_rtt_mdev_ms=${rtt#* }"

cd "$work"
port=27960
# A host and its clients, the host first; every machine ends within a bounded time.
play() {
  name=$1 machines=$2 humans=$3; shift 3
  limit=$((ticks * 9 / 1000 + 120))
  inns "${tag}h0" timeout "$limit" "$sim" --host "$port" --machines "$machines" --humans "$humans" \
    --seed 23 --ticks "$ticks" --game-type 0 --players 8 --write-keys "$name.keys" \
    > "$name-m0.out" 2> "$name-m0.err" &
  pids=$!
  sleep 0.5
  i=1
  while [ "$i" -lt "$machines" ]; do
    inns "${tag}h$i" timeout "$limit" "$sim" --join "10.77.0.1:$port" --humans "$humans" \
      > "$name-m$i.out" 2> "$name-m$i.err" &
    pids="$pids $!"
    i=$((i + 1))
    sleep 0.5  # machines are numbered in the order they join
  done
  [ $# -gt 0 ] && "$@"
  for p in $pids; do wait "$p" || fail "$name: a machine ended with an error"; done
  expected=$(value "$name-m0.out" digest)
  [ -n "$expected" ] || fail "$name: the host printed no digest"
  i=0
  while [ "$i" -lt "$machines" ]; do
    out="$name-m$i.out"
    [ "$(value "$out" digest)" = "$expected" ] || fail "$name: machine $i ends with another match than the host"
    [ "$(value "$out" ticks)" = "$ticks" ] || fail "$name: machine $i did not play every tick"
    [ "$(value "$out" packets_dropped)" = 0 ] || fail "$name: machine $i dropped packets of honest machines"
    [ "$(value "$out" hashes_checked)" -gt 0 ] || fail "$name: machine $i checked no hash"
    i=$((i + 1))
  done
  local=$("$sim" --seed 23 --ticks "$ticks" --game-type 0 --players 8 --keys "$name.keys" | sed -n 's/^digest=//p')
  [ "$local" = "$expected" ] || fail "$name: one machine plays the recorded controls to $local, not $expected"
  # The figures: the host's and the worst client's.
  for f in bytes_sent_per_s bytes_received_per_s rollbacks rollback_depth_median rollback_depth_p99 \
           worst_rollback_ms longest_stall_ms waits; do
    i=0
    while [ "$i" -lt "$machines" ]; do
      echo "$name.m$i.$f=$(value "$name-m$i.out" "$f")"
      i=$((i + 1))
    done
  done
  echo "$name.digest=$expected"
}

# Cuts client 1 off, both ways, for three seconds from a third of the match on.
partition() {
  sleep $((ticks * 9 / 3000))
  inns "${tag}h1" nft add rule inet zerkloss out oifname eth0 drop
  inns "${tag}h1" nft add chain inet zerkloss in '{ type filter hook input priority 0; policy accept; }'
  inns "${tag}h1" nft add rule inet zerkloss in iifname eth0 drop
  sleep 3
  inns "${tag}h1" nft flush chain inet zerkloss in
  inns "${tag}h1" nft delete rule inet zerkloss out handle \
    "$(inns "${tag}h1" nft -a list chain inet zerkloss out | sed -n 's/.* drop # handle \([0-9]*\)$/\1/p' | tail -n 1)"
}

[ -z "${NETNS_ONLY_PARTITION:-}" ] && play two 2 1
[ -z "${NETNS_ONLY_PARTITION:-}" ] && play eight 4 2
ticks=$((ticks / 4))
play partition 2 1 partition
[ "$(value partition-m0.out longest_stall_ms | cut -d. -f1)" -ge 2000 ] || fail "partition: the cut did not stall the match"
echo "netns: ok"
