// The replay folder: newest first in the list, the oldest unkept ones make room, a mark to
// keep is part of the file's name.
#include <gtest/gtest.h>

#include <fstream>

#include "match/replay_file.h"
#include "setup/replays.h"
#include "shell/scratch_folder.h"

namespace zerk {
namespace {

// Builds a replay in memory as its start, one chunk with every tick and, when ended is set, an end
// chunk. Leaving the end chunk out imitates a recording that stopped without finishing. The date
// is taken from the first 19 characters of the file name, as in "2026-01-02_10-00-00".
void writeReplay(const std::string& path, int32_t ticks, bool ended) {
    ReplayStart s;
    s.date = path.substr(path.find_last_of('/') + 1, 19);
    s.mapName = "warrens";
    s.settings.gameType = 3;
    // Three slots with a gap between them, so the player count has to come from the inPlay marks
    // and not from the last used slot.
    s.slots[0].inPlay = s.slots[1].inPlay = s.slots[4].inPlay = 1;
    std::vector<uint8_t> bytes = replayFileStart(s);
    std::vector<TickInput> in(static_cast<size_t>(ticks));
    std::vector<uint8_t> t = replayTicksChunk(0, in.data(), ticks, TickInput{});
    bytes.insert(bytes.end(), t.begin(), t.end());
    if (ended) {
        ReplayEnd e;
        e.ticks = ticks;
        e.matchOver = true;
        e.winner = "Team 2";
        std::vector<uint8_t> c = replayEndChunk(e);
        bytes.insert(bytes.end(), c.begin(), c.end());
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the caller lists the folder.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

TEST(ReplayFolder, TheListShowsNewestFirstWithWhatEachOneIs) {
    ScratchFolder f("replay_list");
    writeReplay(f.file("2026-01-02_10-00-00_warrens.zrp"), 6420, true);
    writeReplay(f.file("2026-01-03_10-00-00_warrens.keep.zrp"), 107, false);
    std::ofstream(f.file("2026-01-04_10-00-00_warrens.zrp")) << "not one";
    std::ofstream(f.file("notes.txt")) << "not listed";

    std::vector<ReplayListing> list = listReplays(f.path);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0].usable);
    EXPECT_EQ(list[0].problem, "is not a replay file");
    EXPECT_TRUE(list[1].kept);
    EXPECT_EQ(list[1].winner, "cut off");
    // The recording has no end chunk, so its length comes from the ticks found: 107 make one
    // second, just as 6420 / 107 = 60 gives "1:00" below.
    EXPECT_EQ(list[1].problem, "is cut off after 0:01");
    EXPECT_EQ(list[2].winner, "Team 2");
    EXPECT_EQ(list[2].map, "warrens");
    EXPECT_EQ(list[2].gameType, "Lives");
    EXPECT_EQ(list[2].players, 3);
    EXPECT_EQ(replayLengthText(list[2].ticks), "1:00");
    EXPECT_EQ(list[2].date, "2026-01-02_10-00-00");
}

TEST(ReplayFolder, TheOldestUnkeptMakeRoomAndKeptOnesStay) {
    ScratchFolder f("replay_prune");
    const char* const names[] = {"2026-01-01_00-00-00_a.zrp", "2026-01-02_00-00-00_a.keep.zrp",
                                 "2026-01-03_00-00-00_a.zrp", "2026-01-04_00-00-00_a.zrp",
                                 "2026-01-05_00-00-00_a.zrp"};
    for (const char* n : names) writeReplay(f.file(n), 10, true);
    // The limit counts unkept files only: of the four unkept ones the two newest stay, and the
    // kept one from 01-02 comes on top, which makes three.
    pruneReplays(f.path, 2);
    std::vector<ReplayListing> left = listReplays(f.path);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].file, names[4]);
    EXPECT_EQ(left[1].file, names[3]);
    EXPECT_EQ(left[2].file, names[1]);

    // K lets the kept one go, and marks another.
    ASSERT_TRUE(toggleKeep(f.path, left[2]));
    // toggleKeep renames the file and also updates the listing it was given, so the entry can be
    // used again without listing the folder anew.
    EXPECT_EQ(left[2].file, "2026-01-02_00-00-00_a.zrp");
    ASSERT_TRUE(toggleKeep(f.path, left[0]));
    EXPECT_EQ(left[0].file, "2026-01-05_00-00-00_a.keep.zrp");
    // Now 01-05 is kept while 01-04 and 01-02 are not. A limit of 1 leaves 01-04 and removes
    // 01-02, which has lost its mark.
    pruneReplays(f.path, 1);
    left = listReplays(f.path);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].file, "2026-01-05_00-00-00_a.keep.zrp");
    EXPECT_EQ(left[1].file, "2026-01-04_00-00-00_a.zrp");
}

}  // namespace
}  // namespace zerk
