/*
 * Encodes and decodes the packets of a running match, each a four-byte header of 'Z', 'K', version
 * and kind followed by that kind's fields in a fixed order. The two switches mirror each other, so
 * a change to one needs the same change in the other. The decoder returns at once for a wrong
 * size, header, count or kind, but notes a field out of range in fieldsOk and reads on, reporting
 * it at the end. Its output is meant to be used only after FaultNone.
 */
#include "net/protocol.h"

#include <cstring>

#include "net/wire.h"

namespace zerk {

namespace {

// Ticks beyond this are absurd: no match lasts 180 days.
constexpr int64_t mostTick = 1 << 30;

// Takes 64 bits so that an unsigned value off the wire is compared as it is: 4294967295 is above
// mostTick instead of turning into -1. A tick that passes also fits an int32_t.
bool tickInRange(int64_t t, int64_t low) { return t >= low && t <= mostTick; }

}  // namespace

std::vector<uint8_t> encodePacket(const NetPacket& p) {
    Writer w;
    w.u8('Z'), w.u8('K'), w.u8(netProtocolVersion), w.u8(p.kind);
    switch (p.kind) {
    case NetHello:
        w.u64(p.weaponsHash), w.u64(p.charactersHash), w.u64(p.mapsHash), w.u64(p.settingsHash);
        w.u8(p.humans);
        for (int32_t i = 0; i < netNameLength; ++i) w.u8(uint8_t(p.name[i]));
        break;
    case NetRefuse: w.u8(p.reason); break;
    case NetLobby:
        w.u8(p.machines);
        // Every entry is sent, not only the first p.machines, so the layout never varies. Entries
        // past the count must be 0, or the decoder refuses the packet.
        for (int32_t i = 0; i < netMostMachines; ++i) w.u8(p.machineHumans[i]);
        break;
    case NetStart:
        w.u8(p.yourMachine), w.u8(p.machines), w.u32(p.seed), w.u8(p.players), w.u8(p.gameType);
        w.u32(uint32_t(p.lastTick));
        for (int32_t i = 0; i < netSlots; ++i) w.u8(p.slotOwner[i]);
        for (int32_t i = 0; i < netSlots; ++i) w.u32(uint32_t(p.leftAt[i]));
        w.u8(p.leaversLeave);
        break;
    case NetInputs:
        w.u32(uint32_t(p.tick));
        for (int32_t i = 0; i < netSlots; ++i) w.u32(uint32_t(p.known[i]));
        w.u8(p.blockCount);
        // The caps here and on the controls keep the reads inside the arrays, but the counts are
        // written as they stand. A count above its cap therefore makes a packet that decodePacket
        // refuses.
        for (int32_t b = 0; b < p.blockCount && b < netSlots; ++b) {
            const NetInputBlock& k = p.blocks[b];
            w.u8(k.slot), w.u32(uint32_t(k.firstTick)), w.u8(k.count);
            for (int32_t i = 0; i < k.count && i < netMostBlockTicks; ++i) w.u16(k.controls[i]);
        }
        break;
    case NetHash: w.u32(uint32_t(p.tick)), w.u64(p.hash); break;
    case NetLeave:
    case NetBack: w.u8(p.machine), w.u32(uint32_t(p.tick)); break;
    case NetBye: w.u8(p.reason), w.u32(uint32_t(p.tick)); break;
    default: break;
    }
    return w.bytes;
}

NetPacketFault decodePacket(const uint8_t* data, size_t size, NetPacket& out) {
    if (size < 4 || size > netLongestPacket) return FaultSize;
    if (data[0] != 'Z' || data[1] != 'K') return FaultMagic;
    if (data[2] != netProtocolVersion) return FaultVersion;
    Reader r{data, size, 4};
    out = NetPacket();
    out.kind = data[3];
    bool fieldsOk = true;
    switch (out.kind) {
    case NetHello: {
        out.weaponsHash = r.u64(), out.charactersHash = r.u64(), out.mapsHash = r.u64();
        out.settingsHash = r.u64();
        out.humans = r.u8();
        fieldsOk = out.humans <= 2;
        // Set at the first zero byte; after it only zeros may follow. "ab" and padding passes,
        // while "a", a zero and "b" does not.
        bool ended = false;
        for (int32_t i = 0; i < netNameLength; ++i) {
            uint8_t c = r.u8();
            // Printable text, then only padding: a name is shown in the lobby as it is.
            if (c == 0) ended = true;
            else if (ended || c < 32 || c > 126) fieldsOk = false;
            out.name[i] = char(c);
        }
        break;
    }
    case NetRefuse:
        out.reason = r.u8();
        fieldsOk = out.reason >= RefuseVersion && out.reason <= RefuseSettings;
        break;
    case NetLobby:
        out.machines = r.u8();
        fieldsOk = out.machines >= 1 && out.machines <= netMostMachines;
        for (int32_t i = 0; i < netMostMachines; ++i) {
            out.machineHumans[i] = r.u8();
            if (out.machineHumans[i] > 2 || (i >= out.machines && out.machineHumans[i] != 0)) fieldsOk = false;
        }
        break;
    case NetStart:
        out.yourMachine = r.u8(), out.machines = r.u8(), out.seed = r.u32();
        out.players = r.u8(), out.gameType = r.u8(), out.lastTick = int32_t(r.u32());
        fieldsOk = out.machines >= 2 && out.machines <= netMostMachines && out.yourMachine >= 1 &&
                   out.yourMachine < out.machines && (out.players == 0 || (out.players >= 2 && out.players <= netSlots)) &&
                   (out.gameType <= 5 || out.gameType == netAsPreferences) && tickInRange(int64_t(uint32_t(out.lastTick)), 0);
        // All owners are read before the leaving ticks, because the check on a tick below needs
        // its slot's owner.
        for (int32_t i = 0; i < netSlots; ++i) {
            out.slotOwner[i] = r.u8();
            if (out.slotOwner[i] != netComputerSlot && out.slotOwner[i] >= out.machines) fieldsOk = false;
        }
        for (int32_t i = 0; i < netSlots; ++i) {
            uint32_t t = r.u32();
            out.leftAt[i] = int32_t(t);
            // Only a slot owned by a machine may carry a leaving tick other than 0.
            if (!tickInRange(t, 0) || (t != 0 && out.slotOwner[i] == netComputerSlot)) fieldsOk = false;
        }
        out.leaversLeave = r.u8();
        // Combined with the earlier result, since a plain assignment would forget a failure found
        // in the loops above.
        fieldsOk = fieldsOk && out.leaversLeave <= 1;
        break;
    case NetInputs: {
        uint32_t tick = r.u32();
        fieldsOk = tickInRange(tick, 0);
        out.tick = int32_t(tick);
        for (int32_t i = 0; i < netSlots; ++i) {
            uint32_t k = r.u32();
            if (!tickInRange(k, 0)) fieldsOk = false;
            out.known[i] = int32_t(k);
        }
        out.blockCount = r.u8();
        // Returns at once instead of noting a bad field: blocks[] has room for netSlots entries,
        // and reading on would write past it. The same goes for k.count and controls[] below.
        if (out.blockCount > netSlots) return FaultCount;
        // One bit for each slot met so far, so that no slot has two blocks: after a block for slot
        // 3 the mask holds 8, and a second block for slot 3 is refused.
        uint32_t slotsSeen = 0;
        for (int32_t b = 0; b < out.blockCount; ++b) {
            NetInputBlock& k = out.blocks[b];
            k.slot = r.u8();
            uint32_t first = r.u32();
            k.count = r.u8();
            if (k.count < 1 || k.count > netMostBlockTicks) return FaultCount;
            // The slot is tested first so that the shift stays below the mask's width. The sum is
            // made in 64 bits, where a huge first tick can't wrap round to a small one. A first
            // tick of 0 with a count of 1 sums to 1 and would pass, hence the separate test.
            if (k.slot >= netSlots || (slotsSeen >> k.slot & 1) || !tickInRange(int64_t(first) + k.count, 1) ||
                first < 1)
                fieldsOk = false;
            // A slot out of range still gets here, as it is only noted in fieldsOk; the mask keeps
            // the shift defined.
            slotsSeen |= 1u << (k.slot & 31);
            k.firstTick = int32_t(first);
            for (int32_t i = 0; i < k.count; ++i) {
                k.controls[i] = r.u16();
                if (k.controls[i] & ~netControlBits) fieldsOk = false;
            }
            if (r.tooShort) return FaultSize;
        }
        break;
    }
    case NetHash: {
        uint32_t tick = r.u32();
        out.tick = int32_t(tick);
        out.hash = r.u64();
        fieldsOk = tickInRange(tick, 1);
        break;
    }
    case NetLeave:
    case NetBack: {
        out.machine = r.u8();
        uint32_t tick = r.u32();
        out.tick = int32_t(tick);
        // Machine 0 can't be named here. The packet doesn't carry the match's machine count, so a
        // number below netMostMachines but beyond that count still passes.
        fieldsOk = out.machine >= 1 && out.machine < netMostMachines && tickInRange(tick, 1);
        break;
    }
    case NetBye: {
        out.reason = r.u8();
        uint32_t tick = r.u32();
        out.tick = int32_t(tick);
        // Unlike the kinds above, a bye may carry tick 0.
        fieldsOk = out.reason >= ByeLeaving && out.reason <= ByeMatchOver && tickInRange(tick, 0);
        break;
    }
    default: return FaultKind;
    }
    // Bytes left over are refused like missing ones, and ahead of any bad field.
    if (!r.exact()) return FaultSize;
    return fieldsOk ? FaultNone : FaultField;
}

}  // namespace zerk
