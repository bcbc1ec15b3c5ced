/*
 * Turns a LobbyPacket into bytes and back. Both directions switch on the kind after a four-byte
 * header of 'Z', 'L', version and kind, and share the field order through the write and read
 * helper pairs. A field changed on one side must change at the same place on the other, or
 * everything after it is misread. While decoding, the Reader gathers failures in its bad and
 * tooShort flags, which become a fault code at the end.
 */
#include "net/lobby.h"

#include <cstring>

#include "net/wire.h"

namespace zerk {

namespace {

void writeMachine(Writer& w, const LobbyMachine& m) {
    w.name(m.name);
    w.u8(m.humans), w.u16(m.pingMs), w.u8(m.differs);
}

void readMachine(Reader& r, LobbyMachine& m) {
    r.name(m.name);
    m.humans = r.within(1, 2);
    m.pingMs = r.u16();
    m.differs = r.within(0, DiffersWeapons | DiffersCharacters | DiffersMaps);
}

void writeSlots(Writer& w, const LobbyPacket& p) {
    w.u8(p.yourMachine), w.u8(p.machines);
    for (int32_t s = 0; s < netSlots; ++s) w.u8(p.slotOwner[s]);
}

// The slots' owners must be machines of the match, and every machine but one watching
// must be somewhere.
void readSlots(Reader& r, LobbyPacket& p) {
    p.yourMachine = r.within(1, netMostMachines - 1);
    p.machines = r.within(1, netMostMachines);
    // Machines are numbered from 0, so with 3 machines the highest number is 2 and a yourMachine
    // of 3 is refused.
    if (p.yourMachine >= p.machines) r.bad = true;
    for (int32_t s = 0; s < netSlots; ++s) {
        p.slotOwner[s] = r.u8();
        if (p.slotOwner[s] != netComputerSlot && p.slotOwner[s] >= p.machines) r.bad = true;
    }
}

}  // namespace

bool isLobbyPacket(const uint8_t* data, size_t size) { return size >= 2 && data[0] == 'Z' && data[1] == 'L'; }

// The caller must keep p.machines within netMostMachines, since that many entries of machine[] are
// read, and the map list within lobbyMapListLength, since its length goes out as a single byte.
std::vector<uint8_t> encodeLobby(const LobbyPacket& p) {
    Writer w;
    w.u8('Z'), w.u8('L'), w.u8(lobbyProtocolVersion), w.u8(p.kind);
    switch (p.kind) {
    case LobbyJoin:
        writeMachine(w, p.me);
        w.u64(p.weaponsHash), w.u64(p.charactersHash), w.u64(p.mapsHash);
        break;
    case LobbyView:
        writeSlots(w, p);
        for (int32_t m = 0; m < p.machines; ++m) writeMachine(w, p.machine[m]);
        w.u8(p.match.gameType), w.u8(p.match.players), w.u8(p.match.computersFill), w.u8(p.match.leaversLeave);
        w.u32(uint32_t(p.match.timeLimit)), w.u32(uint32_t(p.match.livesOrScoreLimit));
        w.u32(uint32_t(p.match.damageScoreLimit));
        w.u64(p.weaponsHash), w.u64(p.charactersHash), w.u64(p.mapsHash);
        w.u8(uint8_t(p.mapList.size()));
        for (char c : p.mapList) w.u8(uint8_t(c));
        break;
    case LobbyGo:
        writeSlots(w, p);
        w.u8(p.match.leaversLeave);
        w.u32(uint32_t(p.start.size()));
        w.bytes.insert(w.bytes.end(), p.start.begin(), p.start.end());
        break;
    case LobbyRefused: w.u8(p.reason); break;
    }
    return w.bytes;
}

// The size, magic and version faults leave out untouched; after those checks it is reset and
// filled as reading goes on, so its fields count only when FaultNone is returned.
NetPacketFault decodeLobby(const uint8_t* data, size_t size, LobbyPacket& out) {
    if (size < 4) return FaultSize;
    if (!isLobbyPacket(data, size)) return FaultMagic;
    if (data[2] != lobbyProtocolVersion) return FaultVersion;
    Reader r{data, size, 4};
    out = LobbyPacket();
    out.kind = data[3];
    switch (out.kind) {
    case LobbyJoin:
        readMachine(r, out.me);
        // A joining machine can't report its own ping or differences: it must send the defaults,
        // lobbyNoPing and 0.
        if (out.me.pingMs != lobbyNoPing || out.me.differs != 0) r.bad = true;
        out.weaponsHash = r.u64(), out.charactersHash = r.u64(), out.mapsHash = r.u64();
        break;
    case LobbyView: {
        readSlots(r, out);
        for (int32_t m = 0; m < out.machines; ++m) readMachine(r, out.machine[m]);
        out.match.gameType = r.within(0, 5);
        out.match.players = r.within(2, netSlots);
        out.match.computersFill = r.within(0, 1);
        out.match.leaversLeave = r.within(0, 1);
        // The limits are any the host's preferences hold: they are only shown here (the
        // start carries the settings played with).
        out.match.timeLimit = int32_t(r.u32());
        out.match.livesOrScoreLimit = int32_t(r.u32());
        out.match.damageScoreLimit = int32_t(r.u32());
        out.weaponsHash = r.u64(), out.charactersHash = r.u64(), out.mapsHash = r.u64();
        uint8_t n = r.within(0, lobbyMapListLength);
        for (uint8_t i = 0; i < n && !r.tooShort; ++i) {
            char c = char(r.u8());
            // Only a plain file name passes, as a client looks for its own list by it: "maps.txt"
            // is accepted, "../maps.txt" is not. Where char is signed, bytes from 128 up are
            // negative and fail the test against 32; where it is unsigned, they fail the one
            // against 126.
            if (c < 32 || c > 126 || c == '/' || c == '\\') r.bad = true;
            out.mapList += c;
        }
        if (!out.mapList.empty() && out.mapList[0] == '.') r.bad = true;
        break;
    }
    case LobbyGo: {
        readSlots(r, out);
        out.match.leaversLeave = r.within(0, 1);
        uint32_t n = r.u32();
        if (r.tooShort) return FaultSize;
        // The start must fill the rest of the packet exactly: with 100 bytes left, n has to be
        // 100. Checking this before the copy keeps the copy inside data.
        if (n > lobbyMostStartBytes || size - r.at != n) return FaultSize;
        out.start.assign(data + r.at, data + r.at + n);
        // The start was copied around the Reader, so its position is moved by hand for the exact()
        // check below.
        r.at += n;
        break;
    }
    case LobbyRefused: out.reason = r.within(LobbyFull, LobbyStarted); break;
    default: return FaultKind;
    }
    // A wrong length outranks a bad field: a packet with both gives FaultSize.
    if (!r.exact()) return FaultSize;
    return r.bad ? FaultField : FaultNone;
}

// Joins the parts as a sentence would: all three bits (7) give "the weapons, the characters and
// the map", and a single bit gives its part alone.
std::string differenceText(uint8_t differs) {
    std::vector<std::string> parts;
    if (differs & DiffersWeapons) parts.push_back("the weapons");
    if (differs & DiffersCharacters) parts.push_back("the characters");
    if (differs & DiffersMaps) parts.push_back("the map");
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return s;
}

}  // namespace zerk
