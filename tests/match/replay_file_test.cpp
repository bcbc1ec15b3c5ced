/*
 * Writes replay files in memory and on disk and reads them back whole, cut short, damaged or with
 * foreign contents. A file is a start record, chunks of ticks and an end record, which fileOf
 * joins in that order. Reading reports whether the start could be used and names a problem, which
 * is empty for a complete file. Whatever happens to the bytes, the ticks handed back must be a
 * true beginning of the recorded ones, and expectPrefix checks that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "match/replay_file.h"
#include "shell/scratch_folder.h"

namespace zerk {
namespace {

// The texts, hashes and random states differ from each other, so a reader that mixes up two of
// them is noticed.
ReplayStart smallStart() {
    ReplayStart s;
    s.date = "2026-12-31 23:59:58";
    s.gameVersion = "1.0";
    s.mapName = "rootcaves";
    s.weaponsHash = "0123456789abcdef";
    s.charactersHash = "fedcba9876543210";
    s.mapHash = "00000000000000ff";
    s.settings.gameType = 3;
    s.settings.gravity = -75;
    s.slots[0].keys[4] = 'F';
    s.slots[5].inPlay = 1;
    s.slots[5].team = 2;
    s.slots[5].aiControlled = 1;
    s.slots[5].damageTakenPercent = 150;
    s.randomState = 0xdeadbeef;
    s.texelRandomState = 77;
    s.computerKeys = 0x205;
    s.levelSide = 16;
    for (int32_t i = 0; i < 256; ++i) s.cells.push_back(uint8_t(i % 7 == 0 ? 7 : i % 3));
    return s;
}

// Controls that change now and then, as a human's do, and sometimes every tick.
std::vector<TickInput> someTicks(int32_t n) {
    std::vector<TickInput> ticks(static_cast<size_t>(n));
    for (int32_t t = 0; t < n; ++t) {
        // The value holds for 37 ticks at a time: 0 up to tick 36, 1 up to 73, 2 up to 110, then 0
        // again because block 3 is divisible by 3. The mask keeps ten bits.
        ticks[size_t(t)].controls[0] = uint16_t((t / 37) % 3 == 0 ? 0 : (t / 37) & 1023);
        ticks[size_t(t)].controls[1] = uint16_t(t > 300 && t < 320 ? t & 1023 : 8);
    }
    return ticks;
}

// A whole file as the recorder writes it: chunks of the given sizes, then the end.
std::vector<uint8_t> fileOf(const ReplayStart& s, const std::vector<TickInput>& ticks, const ReplayEnd& end,
                            int32_t chunk = replayChunkTicks) {
    std::vector<uint8_t> out = replayFileStart(s);
    // A chunk is written against the controls of the tick before it, so the last tick of each
    // chunk is handed on to the next one. The first chunk starts from a default TickInput.
    TickInput before;
    for (int32_t first = 0; first < int32_t(ticks.size()); first += chunk) {
        // The last chunk takes what is left: 215 ticks in chunks of 100 give 100, 100 and 15. No
        // ticks give no chunk, just the start and the end.
        int32_t n = std::min(chunk, int32_t(ticks.size()) - first);
        std::vector<uint8_t> c = replayTicksChunk(first, ticks.data() + first, n, before);
        out.insert(out.end(), c.begin(), c.end());
        before = ticks[size_t(first + n - 1)];
    }
    std::vector<uint8_t> e = replayEndChunk(end);
    out.insert(out.end(), e.begin(), e.end());
    return out;
}

// The digest is a made-up number that does not come from the ticks; reading hands it back without
// objecting.
ReplayEnd endOf(int32_t ticks) {
    ReplayEnd e;
    e.ticks = ticks;
    e.digest = 0x0123456789abcdefull;
    e.matchOver = true;
    e.winner = "Teams 1 and 3";
    e.kills = 7;
    e.deaths = 9;
    return e;
}

// ASSERT returns from this helper alone, so the caller goes on after a failure. A shorter list
// passes; a longer one or a single different tick does not.
void expectPrefix(const std::vector<TickInput>& read, const std::vector<TickInput>& all, const std::string& where) {
    ASSERT_LE(read.size(), all.size()) << where;
    for (size_t i = 0; i < read.size(); ++i)
        ASSERT_TRUE(read[i] == all[i]) << where << " tick " << i;
}

TEST(ReplayFile, WhatIsWrittenIsReadBack) {
    ReplayStart s = smallStart();
    for (int32_t n : {0, 1, 213, 214, 215, 1000}) {
        std::vector<TickInput> ticks = someTicks(n);
        std::vector<uint8_t> bytes = fileOf(s, ticks, endOf(n));
        Replay r;
        ReplayReading reading = readReplay(bytes.data(), bytes.size(), r);
        ASSERT_TRUE(reading.usable) << n;
        EXPECT_EQ(reading.problem, "") << n;
        EXPECT_TRUE(r.ended);
        ASSERT_EQ(r.ticks.size(), ticks.size());
        expectPrefix(r.ticks, ticks, "whole file");
        EXPECT_EQ(r.start.date, s.date);
        EXPECT_EQ(r.start.mapName, s.mapName);
        EXPECT_EQ(r.start.weaponsHash, s.weaponsHash);
        EXPECT_EQ(r.start.settings.gameType, 3);
        EXPECT_EQ(r.start.settings.gravity, -75);
        EXPECT_EQ(r.start.slots[0].keys[4], 'F');
        EXPECT_EQ(r.start.slots[5].team, 2);
        EXPECT_EQ(r.start.slots[5].damageTakenPercent, 150);
        EXPECT_EQ(r.start.randomState, 0xdeadbeefu);
        EXPECT_EQ(r.start.texelRandomState, 77u);
        EXPECT_EQ(r.start.computerKeys, 0x205);
        EXPECT_EQ(r.start.cells, s.cells);
        EXPECT_EQ(r.end.digest, 0x0123456789abcdefull);
        EXPECT_EQ(r.end.winner, "Teams 1 and 3");
        EXPECT_EQ(r.end.kills, 7);
    }
}

TEST(ReplayFile, ACutAtAnyByteLoadsWhatCameBefore) {
    std::vector<TickInput> ticks = someTicks(700);
    std::vector<uint8_t> bytes = fileOf(smallStart(), ticks, endOf(700), 100);
    // Below this length the start is incomplete and the file is unusable. From here on it can be
    // used, at first without any ticks.
    size_t startBytes = replayFileStart(smallStart()).size();
    size_t lastTicks = 0;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        Replay r;
        ReplayReading reading = readReplay(bytes.data(), cut, r);
        std::string where = "cut at " + std::to_string(cut);
        EXPECT_EQ(reading.usable, cut >= startBytes) << where;
        EXPECT_EQ(reading.problem.empty(), cut == bytes.size()) << where;
        expectPrefix(r.ticks, ticks, where);
        // Every cut keeps what whole chunks before it hold: a shorter file never has more.
        EXPECT_GE(r.ticks.size(), lastTicks) << where;
        // A chunk of 100 ticks is taken whole or not at all, so the count goes 0, 100, 200 and so
        // on up to 700.
        EXPECT_EQ(r.ticks.size() % 100 == 0 || r.ticks.size() == 700, true) << where;
        lastTicks = r.ticks.size();
        if (cut > startBytes && cut < bytes.size()) {
            EXPECT_NE(reading.problem.find("cut off after"), std::string::npos) << where << ": " << reading.problem;
        }
    }
    EXPECT_EQ(lastTicks, 700u);
}

TEST(ReplayFile, ADamagedByteNeverGivesOtherControls) {
    std::vector<TickInput> ticks = someTicks(500);
    std::vector<uint8_t> bytes = fileOf(smallStart(), ticks, endOf(500), 100);
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> damaged = bytes;
        // XOR with a value other than 0 changes the byte for certain, so each position is really
        // damaged.
        damaged[at] ^= 0x5a;
        Replay r;
        ReplayReading reading = readReplay(damaged.data(), damaged.size(), r);
        std::string where = "byte " + std::to_string(at);
        EXPECT_FALSE(reading.problem.empty()) << where;
        expectPrefix(r.ticks, ticks, where);
        if (!reading.usable) {
            EXPECT_TRUE(r.ticks.empty()) << where;
        }
    }
}

// A network match's humans on any slot: the file says which slots (format 2) and keeps
// every one's controls; a match of players 1 and 2 alone is still written as format 1. A
// record for a slot the file does not name is damage, not controls.
TEST(ReplayFile, TheHumanSlotsOfANetworkMatchAreKept) {
    ReplayStart local = smallStart();
    ReplayStart network = smallStart();
    network.humanSlots = 0x97;  // players 1, 2, 3, 5 and 8
    std::vector<TickInput> ticks = someTicks(600);
    // Indexes 2, 4 and 7 are players 3, 5 and 8. They match bits 2, 4 and 7 of 0x97; its bits 0
    // and 1 stand for players 1 and 2.
    for (int32_t t = 0; t < 600; ++t) {
        ticks[size_t(t)].controls[2] = uint16_t(t / 50);
        ticks[size_t(t)].controls[4] = uint16_t(t % 90 < 40 ? 0x210 : 0);
        ticks[size_t(t)].controls[7] = uint16_t(t * 7 & 1023);
    }
    std::vector<uint8_t> file = fileOf(network, ticks, endOf(600));
    EXPECT_EQ(file[8], 2);
    EXPECT_EQ(fileOf(local, someTicks(600), endOf(600))[8], 1);
    Replay r;
    ReplayReading reading = readReplay(file.data(), file.size(), r);
    ASSERT_TRUE(reading.usable) << reading.problem;
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(r.start.humanSlots, 0x97);
    ASSERT_EQ(r.ticks.size(), ticks.size());
    expectPrefix(r.ticks, ticks, "network");

    // The same controls in a file of players 1 and 2 alone: the third player's records
    // have no slot to go to.
    std::vector<uint8_t> foreign = fileOf(local, ticks, endOf(600));
    Replay f;
    reading = readReplay(foreign.data(), foreign.size(), f);
    EXPECT_TRUE(reading.usable);
    // Player 5 holds keys from tick 0 on, because 0 % 90 is below 40, so the very first chunk has
    // a record for a slot that the start does not name. That chunk is refused whole and no ticks
    // are left, while the start stays usable.
    EXPECT_EQ(reading.problem, "is damaged after 0:00");
    EXPECT_TRUE(f.ticks.empty());

    // The times a machine was gone: format 3, read back as written; a hand-over of a slot
    // no human drove, or one that ends before it begins, makes the start damaged.
    ReplayStart gone = network;
    // An entry gives the slot, the tick it begins, the tick it ends and whether the player leaves.
    // An end of 0 means that there is none, so 180 to 0 is accepted and does not count as ending
    // before it begins.
    gone.handOvers = {{2, 100, 250, false}, {7, 180, 0, true}, {2, 400, 0, false}};
    file = fileOf(gone, ticks, endOf(600));
    EXPECT_EQ(file[8], 3);
    Replay g;
    reading = readReplay(file.data(), file.size(), g);
    ASSERT_TRUE(reading.usable) << reading.problem;
    ASSERT_EQ(g.start.handOvers.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(g.start.handOvers[k].slot, gone.handOvers[k].slot);
        EXPECT_EQ(g.start.handOvers[k].from, gone.handOvers[k].from);
        EXPECT_EQ(g.start.handOvers[k].until, gone.handOvers[k].until);
        EXPECT_EQ(g.start.handOvers[k].leaves, gone.handOvers[k].leaves);
    }
    // Slot 3 is player 4, whose bit 0x08 is not set in 0x97. The second entry runs backwards, from
    // 300 to 200. Both can be written; it is the reading that refuses them.
    for (ReplayHandOver wrong : {ReplayHandOver{3, 100, 0, false}, ReplayHandOver{2, 300, 200, true}}) {
        ReplayStart bad = network;
        bad.handOvers = {wrong};
        std::vector<uint8_t> b = fileOf(bad, ticks, endOf(600));
        Replay x;
        EXPECT_FALSE(readReplay(b.data(), b.size(), x).usable) << wrong.slot;
    }
}

TEST(ReplayFile, ForeignAndFutureFilesAreNamedForWhatTheyAre) {
    std::vector<uint8_t> good = fileOf(smallStart(), someTicks(10), endOf(10));
    // Changes the format number alone, low byte first, and leaves the rest as written. The
    // expected messages therefore need the number to be judged before the contents.
    auto withVersion = [&](uint16_t v) {
        std::vector<uint8_t> b = good;
        b[8] = uint8_t(v), b[9] = uint8_t(v >> 8);
        return b;
    };
    std::string text = "just some text, long enough";
    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Nine bytes are enough to recognise a replay but end in the middle of the format number. The
    // text is longer than that, so it is refused for what it holds and not for its length.
    const Case cases[] = {
        {{}, "is not a replay file"},
        {std::vector<uint8_t>(text.begin(), text.end()), "is not a replay file"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 9), "is cut off before its start"},
        {withVersion(4), "was recorded by a newer Zerk (replay format 4; this one reads 3)"},
        {withVersion(0), "is damaged (replay format 0)"},
    };
    for (const Case& c : cases) {
        Replay r;
        ReplayReading reading = readReplay(c.bytes.data(), c.bytes.size(), r);
        EXPECT_FALSE(reading.usable) << c.problem;
        EXPECT_EQ(reading.problem, c.problem);
    }
}

TEST(ReplayFile, AMatchResumedAfterItsEndRecordGoesOn) {
    ReplayStart s = smallStart();
    std::vector<TickInput> ticks = someTicks(300);
    std::vector<uint8_t> bytes = replayFileStart(s);
    ReplayEnd left = endOf(120);
    left.matchOver = false;
    // The second chunk begins at tick 120 and is written against ticks[119], the last tick before
    // the break, just as if no end record stood between the two.
    for (auto piece : {replayTicksChunk(0, ticks.data(), 120, TickInput{}), replayEndChunk(left),
                       replayTicksChunk(120, ticks.data() + 120, 180, ticks[119]), replayEndChunk(endOf(300))})
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    Replay r;
    ReplayReading reading = readReplay(bytes.data(), bytes.size(), r);
    EXPECT_EQ(reading.problem, "");
    // Of the two end records the later one counts, the one with matchOver set.
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.end.matchOver);
    ASSERT_EQ(r.ticks.size(), 300u);
    expectPrefix(r.ticks, ticks, "resumed");
}

TEST(ReplayFile, AnHourOfTwoBusyHumansStaysWellUnderAMegabyte) {
    // A change of one human's keys every six ticks, the other's every nine: far busier
    // than play.
    std::vector<TickInput> ticks(107 * 3600);
    for (size_t t = 0; t < ticks.size(); ++t) {
        ticks[t].controls[0] = uint16_t(((t / 6 * 2654435761u) >> 22) & 1023);
        ticks[t].controls[1] = uint16_t((t / 9 * 40503u) & 1023);
    }
    ReplayStart s = smallStart();
    std::vector<uint8_t> bytes = fileOf(s, ticks, endOf(int32_t(ticks.size())));
    // A change every six ticks makes 64200 in 385200 ticks, and one every nine makes 42800. That
    // is 107000 changes in all, so the limit leaves about 9 bytes for each.
    EXPECT_LT(bytes.size(), 1000000u);
    Replay r;
    EXPECT_EQ(readReplay(bytes.data(), bytes.size(), r).problem, "");
    EXPECT_EQ(r.ticks.size(), ticks.size());
}

TEST(ReplayFile, TheRecorderLeavesAReadableFileAtEveryChunk) {
    ScratchFolder folder("replay_recorder");
    std::string path = folder.file("match.zrp");
    ReplayRecorder rec;
    ASSERT_TRUE(beginRecording(rec, path, smallStart()));
    std::vector<TickInput> ticks = someTicks(1000);
    for (int32_t t = 0; t < 1000; ++t) {
        recordTick(rec, ticks[size_t(t)]);
        // Reads the file at ticks 0, 150, 300 and so on while the recording goes on. There is no
        // end record yet, so the file has to be usable but may report a problem.
        if (t % 150 != 0) continue;
        Replay r;
        ReplayReading reading = readReplayFile(path, r);
        ASSERT_TRUE(reading.usable) << t;
        // What was not yet flushed is all that is missing: less than one chunk.
        EXPECT_GT(int32_t(r.ticks.size()) + replayChunkTicks, t) << t;
        expectPrefix(r.ticks, ticks, "tick " + std::to_string(t));
    }
    // The end is handed over with 0 ticks, yet 1000 is read back below: the recorder puts in its
    // own count.
    endRecording(rec, endOf(0));
    EXPECT_FALSE(rec.active);
    Replay r;
    EXPECT_EQ(readReplayFile(path, r).problem, "");
    EXPECT_EQ(r.end.ticks, 1000);
    EXPECT_EQ(r.ticks.size(), 1000u);

    // A folder that cannot be written: the recording fails quietly and says so.
    ReplayRecorder nowhere;
    EXPECT_FALSE(beginRecording(nowhere, folder.file("missing/match.zrp"), smallStart()));
    EXPECT_TRUE(nowhere.failed);
    // A tick for a failed recording is dropped: the read below finds no file.
    recordTick(nowhere, TickInput{});
    Replay none;
    EXPECT_NE(readReplayFile(folder.file("missing/match.zrp"), none).problem.find("could not be opened"), std::string::npos);
}

}  // namespace
}  // namespace zerk
