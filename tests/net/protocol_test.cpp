/*
 * Checks the match's packet format in both directions: valid packets survive encoding and
 * decoding, and damaged or contradictory ones are refused with the expected fault. The table of
 * faults edits the bytes of inputsPacket by offset. Contradictions between fields are built in a
 * NetPacket instead, since encodePacket writes them out and leaves the refusal to decodePacket.
 */
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zerk {
namespace {

// The known ticks run from 690 to 697, one value per slot, so mixed-up slots would show. Block 0
// covers ticks 691 to 693 and includes 0x3FF, all ten control bits at once; block 1 has the
// greatest length allowed.
NetPacket inputsPacket() {
    NetPacket p;
    p.kind = NetInputs;
    p.tick = 700;
    for (int32_t s = 0; s < netSlots; ++s) p.known[s] = 690 + s;
    p.blockCount = 2;
    p.blocks[0].slot = 0, p.blocks[0].firstTick = 691, p.blocks[0].count = 3;
    p.blocks[0].controls[0] = 1, p.blocks[0].controls[1] = 0x3FF, p.blocks[0].controls[2] = 0x200;
    p.blocks[1].slot = 1, p.blocks[1].firstTick = 1, p.blocks[1].count = netMostBlockTicks;
    return p;
}

TEST(NetPackets, EveryKindComesBackAsItWasSent) {
    std::vector<NetPacket> packets;
    NetPacket hello;
    hello.kind = NetHello;
    // The eight bytes of the first hash all differ, so a lost or reordered byte shows.
    hello.weaponsHash = 0x0123456789abcdefull, hello.charactersHash = 2, hello.mapsHash = 3, hello.settingsHash = 4;
    hello.humans = 2;
    std::strcpy(hello.name, "Ann Other");
    packets.push_back(hello);
    NetPacket start;
    start.kind = NetStart;
    start.yourMachine = 3, start.machines = 4, start.seed = 0xfffffffeu, start.players = 8, start.gameType = 5;
    start.lastTick = 20000;
    start.leaversLeave = 1;
    for (int32_t s = 0; s < netSlots; ++s) start.slotOwner[s] = s < 2 ? uint8_t(s) : netComputerSlot;
    packets.push_back(start);
    NetPacket comeBack = start;  // to a machine that comes back: where its player was left
    comeBack.leftAt[1] = 1234;
    packets.push_back(comeBack);
    packets.push_back(inputsPacket());
    NetPacket hash;
    hash.kind = NetHash, hash.tick = 4096, hash.hash = ~0ull;
    packets.push_back(hash);
    NetPacket leave;
    leave.kind = NetLeave, leave.machine = 2, leave.tick = 77;
    packets.push_back(leave);
    NetPacket returned = leave;
    returned.kind = NetBack;
    packets.push_back(returned);

    for (const NetPacket& p : packets) {
        SCOPED_TRACE(int(p.kind));
        std::vector<uint8_t> bytes = encodePacket(p);
        NetPacket again;
        ASSERT_EQ(decodePacket(bytes.data(), bytes.size(), again), FaultNone);
        EXPECT_EQ(encodePacket(again), bytes);
    }
    // A computer player's slot cannot have been left by a machine.
    comeBack.leftAt[5] = 10;
    // The copy in packets was taken before this change, so the round trip above saw only
    // leftAt[1], which is accepted because machine 1 owns slot 1.
    std::vector<uint8_t> wrong = encodePacket(comeBack);
    NetPacket refused;
    EXPECT_EQ(decodePacket(wrong.data(), wrong.size(), refused), FaultField);
    NetPacket back;
    std::vector<uint8_t> bytes = encodePacket(inputsPacket());
    ASSERT_EQ(decodePacket(bytes.data(), bytes.size(), back), FaultNone);
    EXPECT_EQ(back.blocks[0].controls[1], 0x3FF);
    EXPECT_EQ(back.blocks[1].count, netMostBlockTicks);
    EXPECT_EQ(back.known[7], 697);
}

TEST(NetPackets, TheDecoderNamesWhatIsWrong) {
    struct Case {
        const char* what;
        size_t at;  // the byte changed, or the length cut to when value < 0
        int32_t value;
        NetPacketFault fault;
    };
    // The offsets add up as 4 header bytes, 4 of tick, 32 of known ticks and the block count at
    // 40. The first block follows: slot at 41, first tick at 42, count at 46, controls from 47.
    // Numbers go low byte first, so 0x04 at byte 48 turns the control 1 into 0x0401, whose bit 10
    // is just past the ten allowed.
    const Case cases[] = {
        {"cut short", 20, -1, FaultSize},
        {"only a header", 4, -1, FaultSize},
        {"not ours", 0, 'X', FaultMagic},
        {"a later version", 2, netProtocolVersion + 1, FaultVersion},
        {"an unknown kind", 3, 99, FaultKind},
        {"a slot that does not exist", 4 + 4 + 32 + 1, netSlots, FaultField},
        {"an empty block", 4 + 4 + 32 + 1 + 5, 0, FaultCount},
        {"too long a block", 4 + 4 + 32 + 1 + 5, netMostBlockTicks + 1, FaultCount},
        {"a control beyond the ten", 4 + 4 + 32 + 1 + 6 + 1, 0x04, FaultField},
        {"too many blocks", 4 + 4 + 32, netSlots + 1, FaultCount},
        {"a tick of 180 days", 4 + 3, 0x80, FaultField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = encodePacket(inputsPacket());
        if (c.value < 0) bytes.resize(c.at);
        else bytes[c.at] = uint8_t(c.value);
        NetPacket p;
        EXPECT_EQ(decodePacket(bytes.data(), bytes.size(), p), c.fault);
    }

    // Two blocks for one slot, a start naming a machine that is not in the match, a name
    // that is not text, a byte too many.
    NetPacket twice = inputsPacket();
    twice.blocks[1].slot = 0;
    NetPacket start;
    start.kind = NetStart, start.yourMachine = 1, start.machines = 2, start.players = 2;
    // With two machines only 0 and 1 exist, so 2 is the first owner out of range.
    start.slotOwner[3] = 2;
    NetPacket hello;
    hello.kind = NetHello;
    hello.name[0] = '\n';
    for (const NetPacket& p : {twice, start, hello}) {
        std::vector<uint8_t> bytes = encodePacket(p);
        NetPacket out;
        EXPECT_EQ(decodePacket(bytes.data(), bytes.size(), out), FaultField);
    }
    // This start alone gives FaultField; FaultSize with one byte more shows that the length is
    // judged before the slot owners.
    std::vector<uint8_t> longer = encodePacket(start);
    longer.push_back(0);
    NetPacket out;
    EXPECT_EQ(decodePacket(longer.data(), longer.size(), out), FaultSize);
}

}  // namespace
}  // namespace zerk
