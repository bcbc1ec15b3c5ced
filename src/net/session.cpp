/*
 * Steps a match tick by tick from the controls of its slots, guessing those not yet received and
 * replaying from a kept World when a guess proves wrong. receivePacket stores what peers send and
 * marks the earliest tick to redo in rollbackFrom; advanceSession then places local controls, does
 * the replay, hashes settled ticks, steps, and queues packets in the outbox. contiguous says how
 * far a slot's controls are known without a gap, computerFrom from which tick a computer has the
 * slot; confirmedTick and hashing rest on both. startSession must come first: it sizes the ring
 * and tables.
 */
#include "net/session.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "shell/main_loop.h"

namespace zerk {

namespace {

// The largest int32_t, so a slot nobody waits for drops out of every std::min, and a tick compared
// with computerFrom stays below it while a human has the slot.
constexpr int32_t never = INT32_MAX;
// Hashes heard before this machine reached their tick, kept until it does.
constexpr size_t mostWaitingHashes = 256;

bool isHost(const NetSession& s) { return s.setup.machine == 0; }

bool drivenByMachine(const NetSession& s, int32_t slot) { return s.setup.slotOwner[slot] != netComputerSlot; }

// The last tick of the slot whose controls anyone needs: a slot a computer player has
// taken over needs none from then on.
int32_t knownThrough(const NetSession& s, int32_t slot) {
    if (!drivenByMachine(s, slot)) return never;
    // With contiguous 40 and computerFrom 41 nothing is missing, so the slot no longer holds
    // anyone back. With contiguous 38, tick 39 and 40 are still owed and 38 is returned.
    if (s.contiguous[slot] + 1 >= s.computerFrom[slot]) return never;
    return s.contiguous[slot];
}

// The first tick a computer drove the slot (its machine had left), or never.
int32_t firstLeftTick(const NetSession& s, int32_t slot) {
    // slotsReturn appends spans as they end, so the front one is the earliest time the machine
    // left.
    if (!s.computerSpans[slot].empty()) return s.computerSpans[slot].front().first;
    return s.computerFrom[slot];
}

// Makes index tick valid in all three tables, which must keep one common size. The 256 spare
// entries avoid a resize on each tick; new entries are unknown and hold no controls.
void grow(NetSession& s, int32_t slot, int32_t tick) {
    if (int32_t(s.inputs[slot].size()) <= tick) {
        size_t n = size_t(tick) + 256;
        s.inputs[slot].resize(n, 0);
        s.known[slot].resize(n, 0);
        s.used[slot].resize(n, 0);
    }
}

// Only encodes and queues; whoever owns the session must empty the outbox. The reliable flag is
// passed along for the transport to act on.
void send(NetSession& s, int32_t machine, const NetPacket& p, bool reliable) {
    NetOutgoing o;
    o.machine = machine;
    o.reliable = reliable;
    o.bytes = encodePacket(p);
    s.outbox.push_back(std::move(o));
}

// The host talks to every client still connected, a client to the host.
template <typename F>
void forEachPeer(const NetSession& s, F f) {
    if (!isHost(s)) {
        if (s.connected[0]) f(0);
        return;
    }
    for (int32_t m = 1; m < s.setup.machines; ++m)
        if (s.connected[m]) f(m);
}

void stop(NetSession& s, const std::string& message) {
    // The first reason is kept, so a later failure cannot hide the one that ended the match.
    if (s.stopped) return;
    s.stopped = true;
    s.stopMessage = message;
}

void rollBackTo(NetSession& s, int32_t tick) {
    // Several late controls in one frame merge into a single replay from the earliest of them.
    if (s.rollbackFrom == 0 || tick < s.rollbackFrom) s.rollbackFrom = tick;
}

// Stores one tick's controls of a slot; a tick already stepped with other controls is
// stepped again. False when the tick was known with other controls.
bool setInput(NetSession& s, int32_t slot, int32_t tick, uint16_t controls) {
    grow(s, slot, tick);
    // The first controls stored for a tick stand. Another value for it is reported to the caller
    // but not stored, since the tick may already have been stepped and hashed with the first.
    if (s.known[slot][size_t(tick)]) return s.inputs[slot][size_t(tick)] == controls;
    s.known[slot][size_t(tick)] = 1;
    s.inputs[slot][size_t(tick)] = controls;
    // The comparison is with what the tick was stepped with, so a prediction that turned out right
    // costs no rollback.
    if (tick <= s.tick && s.used[slot][size_t(tick)] != controls) rollBackTo(s, tick);
    // Ticks may arrive with gaps. With contiguous 10 and ticks 12 and 13 already known, the
    // arrival of 11 moves contiguous straight to 13.
    while (size_t(s.contiguous[slot] + 1) < s.known[slot].size() && s.known[slot][size_t(s.contiguous[slot] + 1)])
        ++s.contiguous[slot];
    return true;
}

// A slot's controls in a tick: the real ones when known, else the last known ones.
uint16_t controlsFor(const NetSession& s, int32_t slot, int32_t tick) {
    if (!drivenByMachine(s, slot) || tick >= s.computerFrom[slot]) return 0;
    if (size_t(tick) < s.known[slot].size() && s.known[slot][size_t(tick)]) return s.inputs[slot][size_t(tick)];
    // The prediction is that the player still holds what was last known without a gap. contiguous
    // is at least 0 and entry 0 is filled by startSession, so there is a value even before the
    // first packet.
    return s.inputs[slot][size_t(s.contiguous[slot])];
}

void stepTick(NetSession& s, int32_t tick) {
    TickInput in;
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        grow(s, slot, tick);
        in.controls[slot] = controlsFor(s, slot, tick);
        // Kept so that setInput can tell later whether this tick was stepped with the right
        // controls.
        s.used[slot][size_t(tick)] = in.controls[slot];
    }
    for (int32_t slot = 0; slot < netSlots && slot < s.world.fight.players.size(); ++slot) {
        if (!drivenByMachine(s, slot)) continue;
        // The computer's time, or the time out of the match, is part of the World's history,
        // set on the tick it began whichever way the tick is reached.
        Player& p = s.world.fight.players.at(slot);
        // The lobby's choice decides what leaving means: either the player is marked as out of the
        // match, or a computer plays on in its place. Coming back undoes the same flag.
        auto gone = [&](bool g) {
            if (s.setup.leaversLeave) p.leftMatch = g;
            else p.aiControlled = g ? 1 : 0;
        };
        if (s.computerFrom[slot] == tick) gone(true);
        for (const auto& [from, until] : s.computerSpans[slot]) {
            if (from == tick) gone(true);
            if (until == tick) gone(false);
        }
    }
    step(s.world, in);
    s.tick = tick;
    // The ring has rollbackWindow + 2 = 10 places, so tick 23 goes to place 3 and overwrites tick
    // 13. A replayed tick overwrites its own wrong World here.
    s.ring[size_t(tick) % s.ring.size()] = s.world;
}

void putRight(NetSession& s) {
    int32_t from = s.rollbackFrom;
    s.rollbackFrom = 0;
    // Nothing is pending, or the tick has not been stepped yet and will get the right controls
    // when it is.
    if (from == 0 || from > s.tick) return;
    // Redoing a tick needs the World after the one before it. At tick 50 with 10 places the oldest
    // World kept is that of 41, so 42 is the earliest tick that can be redone; a change at 41
    // stops the match.
    int32_t oldest = s.tick - int32_t(s.ring.size()) + 1;
    if (from - 1 < oldest) {
        stop(s, "controls of tick " + std::to_string(from) + " came later than this machine can go back");
        return;
    }
    // What is heard was heard when the ticks were first stepped.
    std::vector<SoundCue> cues = std::move(s.world.soundCues);
    int32_t present = s.tick;
    s.world = s.ring[size_t(from - 1) % s.ring.size()];
    // stepTick changes s.tick on every pass, so the loop runs to the saved present. Each pass asks
    // controlsFor again, which also renews the predictions for ticks still unknown.
    for (int32_t t = from; t <= present; ++t) stepTick(s, t);
    s.world.soundCues = std::move(cues);
    // Both ends count: a replay from 47 at present 50 is 4 ticks deep.
    s.stats.rollbackDepths.push_back(present - from + 1);
    s.stats.resteppedTicks += present - from + 1;
}

bool ended(const NetSession& s) {
    return s.world.gameState != ScreenMatch || (s.setup.lastTick > 0 && s.tick >= s.setup.lastTick);
}

void compareHash(NetSession& s, const NetPacket& theirs, int32_t machine) {
    auto mine = s.ownHashes.find(theirs.tick);
    // Without an own hash there is nothing to compare; callers look it up first or keep the packet
    // waiting.
    if (mine == s.ownHashes.end()) return;
    ++s.stats.hashesChecked;
    if (mine->second == theirs.hash) return;
    stop(s, "out of step with machine " + std::to_string(machine) + " at tick " + std::to_string(theirs.tick));
    NetPacket bye;
    bye.kind = NetBye;
    bye.reason = ByeOutOfStep;
    bye.tick = theirs.tick;
    // The bye goes into the outbox after the session has stopped, so the outbox must still be
    // emptied then, or the peers are not told.
    forEachPeer(s, [&](int32_t m) { send(s, m, bye, true); });
}

// Eight bytes at a time, FNV-1a's way.
struct CheckHash {
    uint64_t h = 1469598103934665603ull;
    void word(uint64_t w) {
        h ^= w;
        h *= 1099511628211ull;
        // The multiplication carries differences only towards the high bits; folding those back
        // down lets them affect the low ones too.
        h ^= h >> 29;
    }
    void f(float v) {
        // The exact bits are hashed, so the slightest difference in a float counts as out of step,
        // even 0 against -0.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        word(bits);
    }
    void block(const uint8_t* p, size_t n) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            word(w);
        }
        // The bytes left over go in one by one: 13 bytes make one whole word and five single ones.
        for (; i < n; ++i) word(p[i]);
    }
};

}  // namespace

// Values are fed in a fixed order and the hash depends on it, so a change of order or fields here
// must reach all machines of a match together.
uint64_t checkHash(const World& w) {
    CheckHash c;
    c.word(uint64_t(w.matchTick)), c.word(w.level.random), c.word(uint64_t(w.gameState));
    if (w.level.cells.cells) c.block(w.level.cells.cells, size_t(w.level.cells.rows) * size_t(w.level.cells.columns));
    if (w.level.levelTexture.pixels)
        c.block(w.level.levelTexture.pixels,
                size_t(w.level.levelTexture.width) * size_t(w.level.levelTexture.height) * size_t(w.level.levelTexture.channels));
    for (int32_t i = 0; i < w.fight.players.size(); ++i) {
        const Player& p = w.fight.players.at(i);
        const Worm& m = p.worm;
        c.f(m.x), c.f(m.y), c.f(m.velX), c.f(m.velY), c.f(m.health), c.f(m.aimAngle), c.f(m.burn);
        c.word(uint64_t(m.inPlay)), c.word(uint64_t(m.weaponSlot)), c.word(uint64_t(m.rope.segmentCount));
        c.f(m.rope.hook.x), c.f(m.rope.hook.y);
        c.word(uint64_t(p.kills)), c.word(uint64_t(p.deaths)), c.word(uint64_t(p.lives)), c.word(uint64_t(p.aiControlled));
        for (int32_t k = 0; k < m.inventory.size(); ++k) c.word(uint64_t(m.inventory.at(k).ammo));
    }
    // The lists are hashed in link order, so the same shots linked in a different order give a
    // different hash.
    for (const Projectile* p = w.fight.projectiles; p; p = p->next) c.f(p->x), c.f(p->y), c.f(p->vx), c.f(p->vy);
    for (const Particle* p = w.level.particles; p; p = p->next) c.f(p->x), c.f(p->y), c.word(p->flags);
    for (const WeaponDef* k = w.bonusCrates; k; k = k->nextCrate) c.f(k->crateX), c.f(k->crateY);
    return c.h;
}

namespace {

void hashTick(NetSession& s, int32_t tick) {
    // Reads the World from the ring, not the present one, so the tick must not have been
    // overwritten yet.
    uint64_t h = checkHash(s.ring[size_t(tick) % s.ring.size()]);
    s.ownHashes[tick] = h;
    NetPacket p;
    p.kind = NetHash;
    p.tick = tick;
    p.hash = h;
    forEachPeer(s, [&](int32_t m) { send(s, m, p, false); });
}

// The hashes of the ticks whose controls are all known and stepped, and the checks of
// the peers' hashes that waited for them.
void hashKnownTicks(NetSession& s) {
    // A tick qualifies once it is both stepped and free of predictions; its World can then no
    // longer change by a rollback.
    int32_t upTo = std::min(confirmedTick(s), s.tick);
    // Starts at the first multiple of 16 after hashedUpTo: from 20 it is (20 / 16 + 1) * 16 = 32,
    // and from 32 it is 48, so no tick is hashed twice.
    for (int32_t t = (s.hashedUpTo / netHashEvery + 1) * netHashEvery; t <= upTo; t += netHashEvery) hashTick(s, t);
    if (upTo > s.hashedUpTo) s.hashedUpTo = upTo;
    // An ending reached on predicted controls might be undone by a rollback, so endTick is set
    // only when every control up to it is known. The final tick gets a hash of its own unless it
    // is a multiple of 16 and already has one.
    if (s.endTick == 0 && ended(s) && s.tick <= confirmedTick(s)) {
        s.endTick = s.tick;
        if (s.endTick % netHashEvery != 0 && s.endTick > 0) hashTick(s, s.endTick);
    }
    std::vector<NetPacket> waiting;
    for (const NetPacket& p : s.theirHashes) {
        // A waiting hash is compared as soon as this machine has its own for that tick, and kept
        // while the tick is still to come. One for a tick already passed without a hash is
        // dropped.
        if (s.ownHashes.count(p.tick)) compareHash(s, p, p.machine);
        else if (p.tick > s.hashedUpTo) waiting.push_back(p);
    }
    s.theirHashes.swap(waiting);
}

void placeLocalControls(NetSession& s) {
    // At tick 100 with a delay of 2 the controls are meant for tick 103. If the delay has just
    // grown from 0, ticks 101 to 103 all get the present controls, so no gap is left.
    int32_t target = s.tick + 1 + s.inputDelay;
    int32_t human = 0;
    for (int32_t slot = 0; slot < netSlots && human < 2; ++slot) {
        if (s.setup.slotOwner[slot] != s.setup.machine) continue;
        // The index moves on even when the slot is skipped just below, so each of the two humans
        // keeps the same entry of localControls.
        uint16_t c = uint16_t(s.localControls[human++] & netControlBits);
        if (s.computerFrom[slot] != never) continue;  // a computer's until the host gives it back
        // A delay that shrank leaves the ticks already given as they were sent.
        for (int32_t t = s.contiguous[slot] + 1; t <= target; ++t) setInput(s, slot, t, c);
    }
}

// Packets a frame for a machine that came back: the match so far, soon.
constexpr int32_t catchUpPackets = 16;

void queueInputs(NetSession& s) {
    forEachPeer(s, [&](int32_t m) {
        int32_t first[netSlots];
        // Everything not yet acknowledged is sent again on each call, which is how lost packets
        // are made good. This local copy moves on within a burst; acked itself moves only when the
        // peer reports what it has.
        for (int32_t slot = 0; slot < netSlots; ++slot) first[slot] = s.acked[m][slot] + 1;
        // One burst can carry 16 * 32 = 512 ticks of each slot to a returning machine.
        int32_t packets = isHost(s) && s.returning[m] ? catchUpPackets : 1;
        for (int32_t k = 0; k < packets; ++k) {
            NetPacket p;
            p.kind = NetInputs;
            p.tick = s.tick;
            for (int32_t slot = 0; slot < netSlots; ++slot) p.known[slot] = s.contiguous[slot];
            for (int32_t slot = 0; slot < netSlots; ++slot) {
                uint8_t owner = s.setup.slotOwner[slot];
                if (owner == netComputerSlot) continue;
                // A machine that came back is given its own slots' past, up to its leaving.
                int32_t last = std::min(s.contiguous[slot], s.computerFrom[slot] - 1);
                if (owner == m && isHost(s) && firstLeftTick(s, slot) != never)
                    last = std::min(last, firstLeftTick(s, slot) - 1);
                else if (owner == m)
                    continue;
                // A client sends only the controls of its own humans; the host passes on those of
                // all machines.
                if (!isHost(s) && owner != s.setup.machine) continue;
                if (first[slot] > last) continue;
                // Each slot adds at most one block to a packet, so the netSlots blocks are enough.
                NetInputBlock& b = p.blocks[p.blockCount++];
                b.slot = uint8_t(slot);
                b.firstTick = first[slot];
                // With 41 to 100 outstanding the block holds 41 to 72, and the next packet of a
                // burst starts at 73.
                b.count = uint8_t(std::min(last - first[slot] + 1, netMostBlockTicks));
                for (int32_t i = 0; i < b.count; ++i) b.controls[i] = s.inputs[slot][size_t(first[slot] + i)];
                first[slot] += b.count;
            }
            // The first packet goes out even without blocks, because its tick and known fields
            // tell the peer how far this machine is. Further empty ones would add nothing.
            if (k > 0 && p.blockCount == 0) break;
            send(s, m, p, false);
        }
    });
}

bool receiveInputs(NetSession& s, int32_t from, const NetPacket& p) {
    // A machine far ahead is no fault (one without a human is never waited for), but
    // controls far ahead of this machine's present are.
    // A machine that came back hears the host from far behind its present.
    int32_t farthest = (s.rejoining ? std::max(s.tick, p.tick) : s.tick) + netMostTicksAhead;
    // All blocks are checked before anything is stored, so a refused packet changes only the
    // counters. The host takes from a client just the slots that client owns; a client takes the
    // other machines' slots from the host, and its own only for the time before it first left.
    for (int32_t b = 0; b < p.blockCount; ++b) {
        const NetInputBlock& k = p.blocks[b];
        uint8_t owner = s.setup.slotOwner[k.slot];
        // A client hears its own slots' controls only of the time before it left.
        bool ownPast = owner == s.setup.machine && k.firstTick + k.count - 1 < firstLeftTick(s, k.slot);
        bool allowed = isHost(s) ? owner == from : owner != netComputerSlot && (owner != s.setup.machine || ownPast);
        if (!allowed) {
            ++s.stats.forged;
            return false;
        }
        // Controls run ahead of this machine's present when it is behind the others.
        if (k.firstTick + k.count - 1 > std::max(farthest, s.contiguous[k.slot] + netMostTicksAhead)) {
            ++s.stats.farTicks;
            return false;
        }
    }
    // A peer's claim is limited to what this machine has itself, and never goes backwards when
    // packets arrive out of order. With acked 30 and contiguous 40, a claim of 55 gives 40, and a
    // late one of 25 leaves it there.
    for (int32_t slot = 0; slot < netSlots; ++slot)
        s.acked[from][slot] = std::max(s.acked[from][slot], std::min(p.known[slot], s.contiguous[slot]));
    if (!isHost(s)) s.hostTick = std::max(s.hostTick, p.tick);
    bool agreed = true;
    for (int32_t b = 0; b < p.blockCount; ++b) {
        const NetInputBlock& k = p.blocks[b];
        for (int32_t i = 0; i < k.count; ++i) {
            int32_t t = k.firstTick + i;
            // From this tick the computer has the slot, so controls the machine sent for later
            // ticks no longer count.
            if (t >= s.computerFrom[k.slot]) break;
            if (!setInput(s, k.slot, t, k.controls[i])) agreed = false;
        }
    }
    // Counted once per packet however many ticks disagree; the packet's other controls are still
    // used.
    if (!agreed) ++s.stats.conflicts;
    return true;
}

void slotsLeave(NetSession& s, int32_t machine, int32_t fromTick) {
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        // A slot the computer already has keeps its first tick, so hearing of the same leaving
        // twice changes nothing.
        if (s.setup.slotOwner[slot] != machine || s.computerFrom[slot] != never) continue;
        s.computerFrom[slot] = fromTick;
        // If the takeover lies in ticks already stepped, they are redone so that the player's flag
        // is set on the right one: a leaving at 44 heard at 50 redoes 44 to 50.
        if (fromTick <= s.tick) rollBackTo(s, fromTick);
    }
}

// The machine's slots are its humans' again from tick `from`: the computer's time becomes a
// span with an end, its controls all none.
void slotsReturn(NetSession& s, int32_t machine, int32_t from) {
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        if (s.setup.slotOwner[slot] != machine || s.computerFrom[slot] == never || from <= s.computerFrom[slot]) continue;
        int32_t left = s.computerFrom[slot];
        // Filling the computer's time with empty controls closes the gap in known. A slot that
        // left at 44 and returns at 70 has 44 to 69 filled, contiguous reaches 69 and the human
        // goes on from 70. The span 44, 70 then makes stepTick set the flag at 44 and clear it at
        // 70.
        for (int32_t t = left; t < from; ++t) setInput(s, slot, t, 0);
        s.computerSpans[slot].push_back({left, from});
        s.computerFrom[slot] = never;
        if (from <= s.tick) rollBackTo(s, from);
    }
}

// A machine that came back and has stepped what everyone knows says so, once.
void sayCaughtUp(NetSession& s) {
    if (!s.rejoining || s.saidBack || isHost(s) || s.hostTick == 0) return;
    // Caught up means within the rollback window of both the confirmed tick and the host's last
    // reported present. With the host at 500, tick 492 is enough.
    if (s.tick + rollbackWindow < confirmedTick(s) || s.tick + rollbackWindow < s.hostTick) return;
    // The machine's own controls from before it left must have come back from the host first.
    // Otherwise contiguous would stay below a gap once the slots return, and new local controls
    // would be placed in the past.
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (s.setup.slotOwner[slot] == s.setup.machine && s.computerFrom[slot] != never &&
            s.contiguous[slot] + 1 < s.computerFrom[slot])
            return;
    s.saidBack = true;
    NetPacket p;
    p.kind = NetBack;
    p.machine = uint8_t(s.setup.machine);
    p.tick = s.tick;
    send(s, 0, p, true);
}

}  // namespace

bool machineReturns(NetSession& s, int32_t machine) {
    if (!isHost(s) || machine < 1 || machine >= s.setup.machines || s.connected[machine]) return false;
    bool left = false;
    // Only a machine with a slot now in the computer's hands can return; one that brought no
    // humans is refused.
    for (int32_t slot = 0; slot < netSlots; ++slot)
        left |= s.setup.slotOwner[slot] == machine && s.computerFrom[slot] != never;
    if (!left) return false;
    s.connected[machine] = true;
    s.returning[machine] = true;
    s.saidDone[machine] = false;
    // Forgetting what it had acknowledged makes queueInputs send it the match from tick 1, in
    // bursts while returning is set.
    for (int32_t slot = 0; slot < netSlots; ++slot) s.acked[machine][slot] = 0;
    return true;
}

NetSetup comeBackSetup(const NetSession& host, int32_t machine) {
    NetSetup setup = host.setup;
    setup.machine = machine;
    // Covers the slots of every machine that is away, not just the returning one, as it needs
    // their takeover ticks too when it steps the match from the start.
    for (int32_t slot = 0; slot < netSlots; ++slot)
        setup.leftAt[slot] = host.setup.slotOwner[slot] != netComputerSlot && host.computerFrom[slot] != never
                                 ? host.computerFrom[slot]
                                 : 0;
    return setup;
}

bool startSession(NetSession& s, const NetSetup& setup, const World& start, std::string& error) {
    if (setup.machines < 2 || setup.machines > netMostMachines || setup.machine < 0 ||
        setup.machine >= setup.machines) {
        error = "a network match has 2 to 8 machines";
        return false;
    }
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        uint8_t owner = setup.slotOwner[slot];
        if (owner == netComputerSlot) continue;
        if (owner >= setup.machines) {
            error = "player " + std::to_string(slot + 1) + " belongs to no machine";
            return false;
        }
    }
    int32_t humansOf[netMostMachines] = {};
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (setup.slotOwner[slot] != netComputerSlot && ++humansOf[setup.slotOwner[slot]] > 2) {
            error = "machine " + std::to_string(setup.slotOwner[slot]) + " brings more than two humans";
            return false;
        }
    // The checks come before this reset, so a refused setup leaves the caller's session as it was.
    s = NetSession();
    s.setup = setup;
    s.world = start;
    uint8_t humans = 0;
    // One bit per human slot: humans on slots 0 and 2 give 1 + 4 = 5.
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (setup.slotOwner[slot] != netComputerSlot) humans = uint8_t(humans | (1u << slot));
    giveHumanSlots(s.world, humans);
    s.ring.resize(size_t(rollbackWindow + 2));
    s.ring[0] = s.world;
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        grow(s, slot, 0);
        // Tick 0 counts as known with no controls, which gives contiguous its starting point and
        // the first prediction its value.
        s.known[slot][0] = 1;
        s.computerFrom[slot] = drivenByMachine(s, slot) ? never : 1;
        // A slot given up before this session began starts in the computer's hands from that tick.
        // Only when one of them is this machine's own does it count as rejoining.
        if (drivenByMachine(s, slot) && setup.leftAt[slot] > 0) {
            s.computerFrom[slot] = setup.leftAt[slot];
            s.rejoining |= setup.slotOwner[slot] == setup.machine;
        }
    }
    if (isHost(s)) {
        for (int32_t m = 1; m < setup.machines; ++m) s.connected[m] = true;
    } else {
        s.connected[0] = true;
    }
    return true;
}

int32_t confirmedTick(const NetSession& s) {
    // Stays at never when no slot has a human anyone still waits for; stepping is then not held
    // back.
    int32_t c = never;
    for (int32_t slot = 0; slot < netSlots; ++slot) c = std::min(c, knownThrough(s, slot));
    return c;
}

NetAdvance advanceSession(NetSession& s) {
    if (s.stopped) return NetStopped;
    s.inputDelay = std::clamp(s.inputDelay, 0, netMostInputDelay);
    if (s.endTick == 0) placeLocalControls(s);
    // Late controls are put right before hashing, so that the hashes are taken of corrected
    // Worlds, and before stepping, so that the new tick builds on them.
    putRight(s);
    if (s.stopped) return NetStopped;
    hashKnownTicks(s);
    if (s.stopped) return NetStopped;

    NetAdvance result = NetWaiting;
    if (s.endTick > 0) {
        // A finished session still goes on to queueInputs below, so that peers lacking the last
        // controls receive them. Keep calling until sessionDelivered agrees.
        result = NetFinished;
    } else if (!ended(s) && int64_t(s.tick) + 1 - confirmedTick(s) <= rollbackWindow) {
        // With controls confirmed to 92, tick 100 may be stepped, 8 ahead, but 101 must wait.
        // Going further could need a World the ring has already dropped.
        stepTick(s, s.tick + 1);
        result = NetStepped;
        // A machine behind what everyone has sent (it was slow, or has no human to be
        // waited for) catches up a few ticks at a time.
        int32_t most = s.rejoining ? netRejoinCatchUp : netMostCatchUp;
        // Extra ticks stop once the present is within the window of the confirmed tick: at 101
        // with 120 confirmed, a normal machine steps 102 to 104, a rejoining one up to 112.
        for (int32_t extra = 0; extra < most && !ended(s) && s.tick + rollbackWindow < confirmedTick(s); ++extra) {
            // Hashed while the ring still holds the tick: more steps than it keeps may follow.
            hashKnownTicks(s);
            stepTick(s, s.tick + 1);
        }
    } else if (!ended(s)) {
        ++s.stats.waits;
    }
    sayCaughtUp(s);
    queueInputs(s);
    return result;
}

void receivePacket(NetSession& s, int32_t fromMachine, const uint8_t* data, size_t size) {
    ++s.stats.packetsIn;
    NetPacket p;
    // The range is tested before connected is indexed, so an unknown machine number does no harm.
    // On the host a machine that has left is not heard until machineReturns.
    bool fromPeer = isHost(s) ? fromMachine >= 1 && fromMachine < s.setup.machines && s.connected[fromMachine]
                              : fromMachine == 0;
    if (!fromPeer || s.stopped || decodePacket(data, size, p) != FaultNone) {
        ++s.stats.packetsDropped;
        ++s.stats.undecodable;
        return;
    }
    bool kept = true;
    switch (p.kind) {
    case NetInputs: kept = receiveInputs(s, fromMachine, p); break;
    case NetHash:
        if (s.ownHashes.count(p.tick)) {
            compareHash(s, p, fromMachine);
        } else if (p.tick > s.hashedUpTo) {
            // A machine may be far ahead of this one: its hashes wait, a bounded few, each
            // tick once.
            bool repeated = false;
            for (const NetPacket& w : s.theirHashes) repeated |= w.tick == p.tick && w.machine == fromMachine;
            // (A repeat is no fault: links repeat packets.)
            kept = repeated || s.theirHashes.size() < mostWaitingHashes;
            if (!repeated && kept) {
                // Keeps the sender with the waiting hash, so that a later mismatch can name it and
                // repeats can be recognised.
                p.machine = uint8_t(fromMachine);
                s.theirHashes.push_back(p);
            } else if (!kept && p.tick > s.tick + netMostTicksAhead) {
                ++s.stats.farTicks;
            }
        }
        break;
    case NetLeave:
        // Only the host decides who left, and a client does not accept that it left itself.
        kept = !isHost(s) && p.machine != s.setup.machine && p.machine < s.setup.machines;
        if (kept) slotsLeave(s, p.machine, p.tick);
        break;
    case NetBack:
        if (isHost(s)) {
            // A machine can speak only for itself, and only once per return, since the flag is
            // cleared just below.
            kept = p.machine == fromMachine && s.returning[fromMachine];
            if (!kept) break;
            s.returning[fromMachine] = false;
            NetPacket back;
            back.kind = NetBack;
            back.machine = p.machine;
            // Heard at tick 500, the slots return at 524 on every machine. The host applies this
            // to itself first, then tells all connected clients, the returning one included.
            back.tick = s.tick + netBackAfter;
            slotsReturn(s, fromMachine, back.tick);
            forEachPeer(s, [&](int32_t m) { send(s, m, back, true); });
        } else {
            // The return tick must be recent enough to roll back to: at tick 100, 93 is the
            // earliest accepted.
            kept = p.machine < s.setup.machines && p.tick > s.tick - rollbackWindow;
            if (!kept) break;
            slotsReturn(s, p.machine, p.tick);
            if (p.machine == s.setup.machine) s.rejoining = false;
        }
        break;
    case NetBye:
        if (p.reason == ByeOutOfStep) {
            stop(s, "machine " + std::to_string(fromMachine) + " found the match out of step at tick " +
                        std::to_string(p.tick));
        } else if (p.reason == ByeLeaving) {
            machineLeft(s, fromMachine);
        } else {
            // A machine that has finished only notes so; its connection and its slots stay as they
            // are.
            s.saidDone[fromMachine] = true;
        }
        break;
    default: kept = false; break;
    }
    if (!kept) ++s.stats.packetsDropped;
}

void machineLeft(NetSession& s, int32_t machine) {
    if (s.stopped || machine < 0 || machine >= s.setup.machines || machine == s.setup.machine) return;
    if (!isHost(s)) {
        if (machine == 0) {
            s.connected[0] = false;
            // Once endTick is set the result is settled, so the host's going no longer counts as a
            // failure.
            if (s.endTick == 0) stop(s, "the host left the match");
        }
        return;
    }
    // A bye followed by the closing of the connection arrives here twice; the second time does
    // nothing.
    if (!s.connected[machine]) return;
    s.connected[machine] = false;
    // All slots of the machine change hands on the same tick, the first that any of them lacks.
    // With controls to 40 and 43 both go at 41, and the second slot's 41 to 43 are no longer used.
    int32_t from = never;
    for (int32_t slot = 0; slot < netSlots; ++slot)
        if (s.setup.slotOwner[slot] == machine) from = std::min(from, s.contiguous[slot] + 1);
    if (from == never) return;
    slotsLeave(s, machine, from);
    NetPacket p;
    p.kind = NetLeave;
    p.machine = uint8_t(machine);
    p.tick = from;
    forEachPeer(s, [&](int32_t m) { send(s, m, p, true); });
}

std::string waitingFor(const NetSession& s) {
    std::string names;
    // The same limit as in advanceSession: at tick 100, stepping 101 needs controls to 93, so a
    // slot known only to 92 is waited for.
    int32_t needed = s.tick + 1 - rollbackWindow;
    bool seen[netMostMachines] = {};
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        if (knownThrough(s, slot) >= needed) continue;
        // A computer's slot never gets this far, because knownThrough gives never for it, so the
        // owner is a valid index into seen.
        int32_t m = s.setup.slotOwner[slot];
        if (seen[m]) continue;
        seen[m] = true;
        names += (names.empty() ? "machine " : ", machine ") + std::to_string(m);
    }
    return names;
}

bool sessionDelivered(const NetSession& s) {
    bool all = true;
    forEachPeer(s, [&](int32_t m) {
        for (int32_t slot = 0; slot < netSlots; ++slot) {
            uint8_t owner = s.setup.slotOwner[slot];
            if (owner == netComputerSlot || owner == m) continue;
            if (!isHost(s) && owner != s.setup.machine) continue;
            // Controls are owed up to the present, or up to the tick before the computer took the
            // slot. With no peer connected nothing is owed and the answer is true.
            if (s.acked[m][slot] < std::min(s.tick, s.computerFrom[slot] - 1)) all = false;
        }
    });
    return all;
}

std::vector<TickInput> steppedInputs(const NetSession& s) {
    std::vector<TickInput> ticks(size_t(std::max(s.tick, 0)));
    for (int32_t t = 1; t <= s.tick; ++t)
        for (int32_t slot = 0; slot < netSlots; ++slot)
            if (drivenByMachine(s, slot) && size_t(t) < s.used[slot].size())
                ticks[size_t(t - 1)].controls[slot] = s.used[slot][size_t(t)];
    return ticks;
}

std::vector<std::pair<int32_t, uint64_t>> checkedHashes(const NetSession& s) {
    std::vector<std::pair<int32_t, uint64_t>> out;
    for (const auto& [tick, hash] : s.ownHashes)
        if (tick <= s.tick) out.push_back({tick, hash});
    return out;
}

std::string inputsAsKeyScript(const NetSession& s) {
    // A name's place is its bit in the controls, so the order must not change.
    static const char* const names[10] = {"aimup", "aimdown", "left", "right", "fire",
                                          "change", "jump", "putaway", "rope", "melee"};
    std::string out;
    for (int32_t slot = 0; slot < netSlots; ++slot) {
        if (!drivenByMachine(s, slot)) continue;
        int32_t last = std::min(s.contiguous[slot], s.computerFrom[slot] - 1);
        uint16_t before = 0;
        for (int32_t t = 1; t <= last; ++t) {
            uint16_t now = s.inputs[slot][size_t(t)];
            for (int32_t k = 0; k < 10; ++k) {
                // Writes only changes. From 4 to 2 bits 1 and 2 differ, giving "aimdown down" and
                // "left up"; as before starts at 0, a key held in tick 1 is written as pressed
                // there.
                if (((before ^ now) >> k & 1) == 0) continue;
                out += std::to_string(t) + " " + std::to_string(slot + 1) + " " + names[k] +
                       ((now >> k & 1) ? " down\n" : " up\n");
            }
            before = now;
        }
        // Notes only a takeover still in force. A span that has ended shows up as ticks with
        // nothing held, since slotsReturn stored empty controls for it.
        if (s.computerFrom[slot] != never)
            out += "# player " + std::to_string(slot + 1) +
                   (s.setup.leaversLeave ? ": out of the match from tick " : ": a computer player from tick ") +
                   std::to_string(s.computerFrom[slot]) + "\n";
    }
    return out;
}

}  // namespace zerk
