// The lobby's packets: what is encoded decodes to the same, and packets a bad or broken
// peer sends are refused with the fault, never taken.
#include <gtest/gtest.h>

#include <cstring>

#include "net/lobby.h"
#include "setup/net_game.h"

namespace zerk {
namespace {

// A valid view addressed to machine 1 of a two-machine lobby, used whole and as the base that
// other tests damage. The table of forged packets counts byte offsets into its encoding, so adding
// a machine here would move the match settings away from the offsets named there.
LobbyPacket twoMachineView() {
    LobbyPacket p;
    p.kind = LobbyView;
    p.yourMachine = 1;
    p.machines = 2;
    std::strcpy(p.machine[0].name, "Anna");
    std::strcpy(p.machine[1].name, "Bert");
    p.machine[1].humans = 2;
    p.machine[1].pingMs = 42;
    p.machine[1].differs = DiffersMaps;
    p.match.gameType = 3;
    p.match.players = 6;
    p.match.livesOrScoreLimit = 7;
    p.match.leaversLeave = 1;
    p.mapList = "which map.txt";
    p.weaponsHash = 1, p.charactersHash = 2, p.mapsHash = 3;
    // The owners are worked out from the human counts and the match settings, so both have to be
    // filled in first.
    assignSlots(p.machine, p.machines, p.match, p.slotOwner);
    return p;
}

TEST(LobbyPackets, EveryKindDecodesToWhatWasEncoded) {
    LobbyPacket join;
    join.kind = LobbyJoin;
    std::strcpy(join.me.name, "Bert");
    join.me.humans = 2;
    join.weaponsHash = 9;
    LobbyPacket go = twoMachineView();
    go.kind = LobbyGo;
    go.start = {1, 2, 3, 4, 5};
    LobbyPacket refused;
    refused.kind = LobbyRefused;
    refused.reason = LobbyStarted;
    // Equal bytes after a second encoding show that nothing the encoder writes is lost or altered
    // by the decoder. A field the encoder left out would pass unseen here; the comparisons by
    // value below catch that for the fields they name.
    for (const LobbyPacket& p : {join, twoMachineView(), go, refused}) {
        std::vector<uint8_t> bytes = encodeLobby(p);
        LobbyPacket back;
        ASSERT_EQ(decodeLobby(bytes.data(), bytes.size(), back), FaultNone) << int(p.kind);
        EXPECT_EQ(encodeLobby(back), bytes) << int(p.kind);
    }
    LobbyPacket back;
    std::vector<uint8_t> bytes = encodeLobby(twoMachineView());
    ASSERT_EQ(decodeLobby(bytes.data(), bytes.size(), back), FaultNone);
    EXPECT_STREQ(back.machine[1].name, "Bert");
    EXPECT_EQ(back.machine[1].pingMs, 42);
    EXPECT_EQ(back.mapList, "which map.txt");
    EXPECT_EQ(back.match.players, 6);
    EXPECT_EQ(back.match.leaversLeave, 1);
    // The start carries the choice too: a client that missed the last view still plays by it.
    bytes = encodeLobby(go);
    ASSERT_EQ(decodeLobby(bytes.data(), bytes.size(), back), FaultNone);
    EXPECT_EQ(back.match.leaversLeave, 1);
}

TEST(LobbyPackets, BrokenOrForgedPacketsAreRefused) {
    std::vector<uint8_t> view = encodeLobby(twoMachineView());
    struct Case {
        const char* what;
        size_t at;  // the byte changed (beyond the end: the packet cut there instead)
        int value;
        NetPacketFault fault;
    };
    // Layout: "ZL", version, kind, your machine, machines, 8 slot owners, machines...
    const Case cases[] = {
        {"another magic", 1, 'K', FaultMagic},
        {"another version", 2, lobbyProtocolVersion + 1, FaultVersion},
        {"an unknown kind", 3, 9, FaultKind},
        {"the host as the receiver", 4, 0, FaultField},
        {"a receiver beyond the machines", 4, 2, FaultField},
        {"nine machines", 5, 9, FaultSize},
        {"a slot of a machine not there", 6, 5, FaultField},
        {"a name with a control character", 14 + 1, 7, FaultField},
        {"three humans", 14 + 16, 3, FaultField},
        {"a game type beyond the last", 14 + 40, 6, FaultField},
        {"one player", 14 + 41, 1, FaultField},
    };
    // Each case spoils one byte of a fresh copy, so no earlier damage can cause the fault. The
    // first machine's record starts at 14, and two records of 20 bytes put the match at 14 + 40 =
    // 54, game type first, then players. With two machines the receiver can only be 1: 0 is the
    // host and 2 is past the last.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = view;
        bytes[c.at] = uint8_t(c.value);
        LobbyPacket out;
        EXPECT_EQ(decodeLobby(bytes.data(), bytes.size(), out), c.fault) << c.what;
    }
    LobbyPacket out;
    // Lengths from 0 to one byte under the full packet must all fail; which fault is given is left
    // open.
    for (size_t cut = 0; cut < view.size(); ++cut)
        EXPECT_NE(decodeLobby(view.data(), cut, out), FaultNone) << "cut at " << cut;
    std::vector<uint8_t> longer = view;
    longer.push_back(0);
    EXPECT_EQ(decodeLobby(longer.data(), longer.size(), out), FaultSize);

    // A start that says more bytes follow than do.
    LobbyPacket go = twoMachineView();
    go.kind = LobbyGo;
    go.start = {1, 2, 3};
    std::vector<uint8_t> bytes = encodeLobby(go);
    // Three start bytes are announced, but only two are left after this.
    bytes.pop_back();
    EXPECT_EQ(decodeLobby(bytes.data(), bytes.size(), out), FaultSize);
}

TEST(LobbySlots, HumansTakeTheSlotsInJoiningOrderAndComputersFillTheRest) {
    struct Case {
        const char* what;
        std::vector<int> humans;  // per machine
        int players, computersFill;
        int expectedPlayers;
        std::vector<int> owners;  // of the first four slots; -1 no machine's
    };
    // With computers filling, the result is the players asked for, raised to the number of humans:
    // {1, 2, 1} asking for 2 gives 4. Without them it is the number of humans, but at least 2. The
    // owners alone don't tell whether a slot plays: slots 2 and 3 are marked alike in the first
    // two rows, though four play in one and two in the other.
    const Case cases[] = {
        {"one each, four with computers", {1, 1}, 4, 1, 4, {0, 1, -1, -1}},
        {"one each, no computers", {1, 1}, 6, 0, 2, {0, 1, -1, -1}},
        {"two at the host, one at the client", {2, 1}, 3, 1, 3, {0, 0, 1, -1}},
        {"more humans than the players asked for", {1, 2, 1}, 2, 1, 4, {0, 1, 1, 2}},
        {"three machines, no computers", {1, 1, 1}, 8, 0, 3, {0, 1, 2, -1}},
        {"the host alone still makes two", {1}, 2, 0, 2, {0, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        LobbyMachine machines[netMostMachines];
        for (size_t m = 0; m < c.humans.size(); ++m) machines[m].humans = uint8_t(c.humans[m]);
        LobbyMatch match;
        match.players = uint8_t(c.players);
        match.computersFill = uint8_t(c.computersFill);
        // Not initialised, so assignSlots itself has to write the slots that no human takes.
        uint8_t owners[netSlots];
        EXPECT_EQ(assignSlots(machines, int32_t(c.humans.size()), match, owners), c.expectedPlayers) << c.what;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(owners[s], c.owners[size_t(s)] < 0 ? netComputerSlot : uint8_t(c.owners[size_t(s)]))
                << c.what << " slot " << s;
    }
}

}  // namespace
}  // namespace zerk
