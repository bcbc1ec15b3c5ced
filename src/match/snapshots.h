// Many snapshots of one match, kept cheaply: what a watched replay jumps back and forth on.
//
// A World is five megabytes of level (cells, cells as loaded, texels) and a few hundred
// kilobytes of everything else, and from one snapshot to the next only a few places of the
// level change. So each snapshot keeps the rest as a World without its level, and the
// level as square tiles shared with the snapshot before it wherever the tile is unchanged.
// Snapshots stand in tick order; sharing is with the snapshot just before in that order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "match/world.h"

namespace zerk {

// The tiles are levelTile x levelTile cells (or texels) of one plane of the level.
constexpr int32_t levelTile = 32;

// How a level grid is laid out, so that a World without one can be given one again.
struct GridShape {
    int32_t rows = 0, columns = 0, rowLowerBound = 0, columnLowerBound = 0;
    bool strict = false;
    uint8_t outside = 0;  // what reads outside the grid give
};

using LevelTile = std::shared_ptr<const std::vector<uint8_t>>;

struct Snapshot {
    int32_t tick = 0;
    World rest;  // the match without its level: the level's grids and texels are empty
    GridShape cells, loadedCells;
    int32_t texelWidth = 0, texelHeight = 0, texelChannels = 0;
    std::vector<LevelTile> tiles;  // the cells' tiles, the loaded cells', then the texels'
    size_t restBytes = 0;          // about what the rest takes
    size_t ownBytes = 0;           // the rest and the tiles not shared with the snapshot before
};

struct SnapshotStore {
    // In tick order, one per tick at most; each on its own, as a World is costly to move.
    std::vector<std::unique_ptr<Snapshot>> snapshots;
    // Thinned out and not yet given back: freeing hundreds of them at once would stall a frame.
    std::vector<std::unique_ptr<Snapshot>> dropped;
    // Level buffers lent to a snapshot's rest while a World is copied into it, so that the
    // copy reuses them instead of asking for five megabytes each time.
    BoundedArray2D<uint8_t> spareCells, spareLoadedCells;
    TextureImage spareTexels;
};

// Keeps w as it stands, at w.matchTick, in its place by tick; an earlier snapshot of the
// same tick is replaced. Tiles equal to those of the snapshot before it are shared.
void keepSnapshot(SnapshotStore& store, const World& w);
// The index of the latest snapshot at or before tick, -1 if there is none.
int32_t snapshotAtOrBefore(const SnapshotStore& store, int32_t tick);
// Writes snapshot index into `into`, reusing into's level memory where its shape matches:
// into is then the match as it stood (sameWorld with the World kept), its sound cues aside.
void restoreSnapshot(const SnapshotStore& store, int32_t index, World& into);
// Drops the snapshots whose tick is not a multiple of every (tick 0 stays); their memory
// goes back a few at a time, in freeDropped.
void thinSnapshots(SnapshotStore& store, int32_t every);
void freeDropped(SnapshotStore& store, int32_t count);
void clearSnapshots(SnapshotStore& store);
// What the store's snapshots take: each rest, and each tile once however many share it.
size_t snapshotBytes(const SnapshotStore& store);

}  // namespace zerk
