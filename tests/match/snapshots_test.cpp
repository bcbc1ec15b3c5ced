// The snapshot store: what it gives back is the match as it was, and it keeps many
// snapshots for little more than one.
#include "match/snapshots.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match/world_fixture.h"

namespace zerk {
namespace {

using Snapshots = WorldMatch;

TEST_F(Snapshots, ARestoreIsTheMatchAsKeptAndPlaysOnAsItDid) {
    // Kept every 150 ticks through the opening and a fight, beside plain copies.
    SnapshotStore store;
    std::vector<std::unique_ptr<World>> copies;
    for (int32_t t = 0; t <= 1500; ++t) {
        if (t % 150 == 0) {
            keepSnapshot(store, world);
            copies.push_back(std::make_unique<World>(world));
        }
        step(world, inputOf(t));
    }
    ASSERT_EQ(store.snapshots.size(), copies.size());

    // Into the World that has moved on (its level memory reused), and into a new one.
    for (size_t i : {size_t(7), size_t(2), size_t(10), size_t(0)}) {
        SCOPED_TRACE(i);
        World fresh;
        for (World* into : {&world, &fresh}) {
            restoreSnapshot(store, int32_t(i), *into);
            ASSERT_TRUE(sameWorld(*into, *copies[i]));
        }
        World original = *copies[i];
        run(original, original.matchTick, 300);
        run(fresh, fresh.matchTick, 300);
        EXPECT_TRUE(sameWorld(fresh, original));
    }
}

TEST_F(Snapshots, UnchangedTilesAreKeptOnce) {
    // A fight of eight: a few places of the level change between two snapshots, most of it
    // never.
    SnapshotStore store;
    keepSnapshot(store, world);
    size_t one = snapshotBytes(store);
    ASSERT_GT(one, size_t(5) << 20);  // a whole level: cells, loaded cells, texels
    const int32_t kept = 40;
    for (int32_t n = 1; n < kept; ++n) {
        run(world, world.matchTick, 20);
        keepSnapshot(store, world);
    }
    // Forty snapshots take a small part of what forty copies would.
    EXPECT_LT(snapshotBytes(store), one * kept / 6);

    // The cells as loaded never change in a match: every snapshot has the first's tiles.
    const Snapshot& first = *store.snapshots.front();
    const Snapshot& last = *store.snapshots.back();
    size_t cellTiles = first.tiles.size() / 3;  // as many tiles in each plane
    for (size_t k = cellTiles; k < 2 * cellTiles; ++k) ASSERT_EQ(first.tiles[k], last.tiles[k]) << k;
}

TEST_F(Snapshots, FoundByTickAndThinnedByTick) {
    SnapshotStore store;
    // Kept out of order, one of them twice.
    for (int32_t t : {0, 300, 100, 200, 300}) {
        run(world, world.matchTick, t - world.matchTick);
        if (world.matchTick > t) restoreSnapshot(store, snapshotAtOrBefore(store, t), world);
        run(world, world.matchTick, t - world.matchTick);
        keepSnapshot(store, world);
    }
    ASSERT_EQ(store.snapshots.size(), size_t(4));
    struct Case { int32_t tick, index; };
    const Case cases[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 1}, {299, 2}, {300, 3}, {1 << 30, 3}};
    for (const Case& c : cases) EXPECT_EQ(snapshotAtOrBefore(store, c.tick), c.index) << c.tick;

    // What is left after thinning restores whole, though its tiles were shared with those dropped.
    restoreSnapshot(store, 2, world);
    World at200 = world;
    thinSnapshots(store, 200);
    ASSERT_EQ(store.snapshots.size(), size_t(2));
    EXPECT_EQ(store.snapshots[1]->tick, 200);
    run(world, 200, 150);
    restoreSnapshot(store, 1, world);
    EXPECT_TRUE(sameWorld(world, at200));
}

}  // namespace
}  // namespace zerk
