/*
 * Keeps copies of a World ordered by tick and puts one back on request. The level's cells, loaded
 * cells and texels are cut into tiles, and a tile equal to that of the snapshot just before is
 * shared with it instead of copied; the rest of the World is stored whole, without those planes.
 * Restoring copies the rest, gives the planes their recorded shape and pastes the tiles in the
 * order they were cut. Byte counts depend on the preceding snapshot, so they are redone whenever
 * the order changes. Thinned snapshots wait in a second list and are released a few at a time.
 */
#include "match/snapshots.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zerk {

namespace {

// The pixels change hands; the texture name stays with its owner, as in a World's swap.
void swapPixels(TextureImage& a, TextureImage& b) {
    std::swap(a.pixels, b.pixels);
    std::swap(a.width, b.width);
    std::swap(a.height, b.height);
    std::swap(a.channels, b.channels);
}

GridShape shapeOf(const BoundedArray2D<uint8_t>& g) {
    GridShape s;
    // A grid without memory is recorded as 0 by 0, whatever its fields say; giveShape turns that
    // back into an empty grid.
    s.rows = g.cells ? g.rows : 0, s.columns = g.cells ? g.columns : 0;
    s.rowLowerBound = g.rowLowerBound, s.columnLowerBound = g.columnLowerBound;
    s.strict = g.strict;
    s.outside = *g.defaultCell;
    return s;
}

// Size alone decides whether memory can be reused. Bounds, strictness and the outside value are
// set by giveShape in either case.
bool hasShape(const BoundedArray2D<uint8_t>& g, const GridShape& s) {
    return g.cells && g.rows == s.rows && g.columns == s.columns;
}

// A grid of the right size keeps its memory and its old contents, so the caller must paste every
// tile afterwards.
void giveShape(BoundedArray2D<uint8_t>& g, const GridShape& s) {
    if (s.rows == 0 || s.columns == 0) {
        g = BoundedArray2D<uint8_t>();
    } else if (!hasShape(g, s)) {
        BoundedArray2D<uint8_t> fresh(s.rows, s.columns, 0);
        g.swap(fresh);
    }
    g.rowLowerBound = s.rowLowerBound, g.columnLowerBound = s.columnLowerBound;
    g.strict = s.strict;
    *g.defaultCell = s.outside;
}

// One plane of the level as rows of bytes, cut into tiles of levelTile rows by levelTile
// elements (an element is `width` bytes: one for a cell, three for a texel).
struct Plane {
    // Borrowed, not owned: a Plane is valid only until its grid or texture is swapped or
    // reallocated.
    uint8_t* bytes;
    int32_t rows, rowBytes, tileBytes;
};

Plane planeOf(const BoundedArray2D<uint8_t>& g) { return {g.cells, g.cells ? g.rows : 0, g.cells ? g.columns : 0, levelTile}; }
Plane planeOf(const TextureImage& t) {
    // At least one channel is assumed so that tileBytes is never 0, since tilesAcross divides by
    // it.
    return {t.pixels, t.pixels ? t.height : 0, t.pixels ? t.width * t.channels : 0, levelTile * std::max(t.channels, 1)};
}

// Rounds up, so a partial tile at the edge counts. An empty plane gives 0 tiles, and placeOf,
// which divides by this number, is then not called.
int32_t tilesAcross(const Plane& p) { return (p.rowBytes + p.tileBytes - 1) / p.tileBytes; }
int32_t tileCount(const Plane& p) { return tilesAcross(p) * ((p.rows + levelTile - 1) / levelTile); }

// Where tile k lies in the plane: its first row, its first byte in a row, its size.
struct TilePlace {
    int32_t row, byte, rows, bytes;
};
// Tiles are numbered row by row: with 5 across, tile 7 is the third in the second row. Tiles at
// the right and bottom edges are cut to what is left of the plane.
TilePlace placeOf(const Plane& p, int32_t k) {
    int32_t across = tilesAcross(p);
    TilePlace t;
    t.row = (k / across) * levelTile, t.byte = (k % across) * p.tileBytes;
    t.rows = std::min(levelTile, p.rows - t.row), t.bytes = std::min(p.tileBytes, p.rowBytes - t.byte);
    return t;
}

bool tileEquals(const Plane& p, const TilePlace& t, const std::vector<uint8_t>& kept) {
    // The size test comes first, so that the comparison below cannot read past the kept tile.
    if (kept.size() != size_t(t.rows) * size_t(t.bytes)) return false;
    for (int32_t r = 0; r < t.rows; ++r)
        if (std::memcmp(p.bytes + size_t(t.row + r) * size_t(p.rowBytes) + size_t(t.byte),
                        kept.data() + size_t(r) * size_t(t.bytes), size_t(t.bytes)) != 0)
            return false;
    return true;
}

// A tile must not be written to once it is cut, because later snapshots may hold the same one.
LevelTile cutTile(const Plane& p, const TilePlace& t) {
    auto tile = std::make_shared<std::vector<uint8_t>>(size_t(t.rows) * size_t(t.bytes));
    for (int32_t r = 0; r < t.rows; ++r)
        std::memcpy(tile->data() + size_t(r) * size_t(t.bytes),
                    p.bytes + size_t(t.row + r) * size_t(p.rowBytes) + size_t(t.byte), size_t(t.bytes));
    return tile;
}

void pasteTile(const Plane& p, const TilePlace& t, const std::vector<uint8_t>& tile) {
    for (int32_t r = 0; r < t.rows; ++r)
        std::memcpy(p.bytes + size_t(t.row + r) * size_t(p.rowBytes) + size_t(t.byte),
                    tile.data() + size_t(r) * size_t(t.bytes), size_t(t.bytes));
}

// The tiles of a plane, shared with `before` (the same plane's tiles of the snapshot
// before, from index `first`) wherever they are equal.
void cutPlane(const Plane& p, Snapshot& s, const Snapshot* before, size_t first) {
    int32_t n = tileCount(p);
    for (int32_t k = 0; k < n; ++k) {
        TilePlace t = placeOf(p, k);
        size_t at = first + size_t(k);
        // Equal numbers mean equal places only if both levels have the same shape; keepSnapshot
        // passes no `before` otherwise.
        if (before && at < before->tiles.size() && tileEquals(p, t, *before->tiles[at])) {
            s.tiles.push_back(before->tiles[at]);
            continue;
        }
        s.tiles.push_back(cutTile(p, t));
    }
}

// Returns the index at which the next plane's tiles begin. The plane must already have its
// recorded shape, or tiles would land in the wrong places.
size_t pastePlane(const Plane& p, const Snapshot& s, size_t first) {
    int32_t n = tileCount(p);
    for (int32_t k = 0; k < n && first + size_t(k) < s.tiles.size(); ++k)
        pasteTile(p, placeOf(p, k), *s.tiles[first + size_t(k)]);
    return first + size_t(n);
}

// Only sizes matter here, as they alone fix how the planes are cut. Channels count because they
// set a texel tile's width in bytes.
bool sameLevelShape(const Snapshot& a, const Snapshot& b) {
    auto same = [](const GridShape& x, const GridShape& y) { return x.rows == y.rows && x.columns == y.columns; };
    return same(a.cells, b.cells) && same(a.loadedCells, b.loadedCells) && a.texelWidth == b.texelWidth &&
           a.texelHeight == b.texelHeight && a.texelChannels == b.texelChannels;
}

// What a World takes besides its level, near enough to budget memory by.
size_t restBytesOf(const World& w) {
    size_t n = sizeof(World);
    // Particles hang on the level but are not swapped out with its planes, so they belong to this
    // sum.
    for (const Particle* p = w.level.particles; p; p = p->next) n += sizeof(Particle);
    for (const Projectile* p = w.fight.projectiles; p; p = p->next) n += sizeof(Projectile) + p->name.capacity();
    for (const WeaponDef* c = w.bonusCrates; c; c = c->nextCrate) n += sizeof(WeaponDef) + c->name.capacity();
    n += size_t(w.floatingMessages.size()) * sizeof(FloatingMessage) + size_t(w.fight.explosions.size()) * sizeof(Explosion);
    for (int32_t i = 0; i < w.fight.players.size(); ++i) {
        const Worm& worm = w.fight.players.at(i).worm;
        n += sizeof(Player) + size_t(worm.backdrop.rows) * size_t(worm.backdrop.columns);
        n += size_t(worm.inventory.size()) * sizeof(WeaponDef);
        n += size_t(worm.rope.segmentCount) * sizeof(RopeSegment);
    }
    n += size_t(w.teamRoster.rows) * size_t(w.teamRoster.columns) * sizeof(int32_t);
    return n;
}

// A tile is shared only with the snapshot just before, so a run of snapshots sharing it
// counts it once, at its first.
void countOwnBytes(Snapshot& s, const Snapshot* before) {
    s.ownBytes = s.restBytes + s.tiles.capacity() * sizeof(LevelTile);
    for (size_t k = 0; k < s.tiles.size(); ++k) {
        // Compares pointers, not contents: an equal tile with memory of its own is counted in
        // full. Each tile owned adds its size and a fixed allowance, 48 bytes with 8-byte
        // pointers.
        bool shared = before && k < before->tiles.size() && before->tiles[k] == s.tiles[k];
        if (!shared) s.ownBytes += s.tiles[k]->size() + 2 * sizeof(void*) + 32;
    }
}

// An index past the end is ignored, so keepSnapshot can ask for the following snapshot without
// checking that there is one.
void recount(std::vector<std::unique_ptr<Snapshot>>& all, size_t index) {
    if (index < all.size()) countOwnBytes(*all[index], index > 0 ? all[index - 1].get() : nullptr);
}

}  // namespace

void keepSnapshot(SnapshotStore& store, const World& w) {
    std::vector<std::unique_ptr<Snapshot>>& all = store.snapshots;
    auto at = std::lower_bound(all.begin(), all.end(), w.matchTick,
                               [](const std::unique_ptr<Snapshot>& s, int32_t tick) { return s->tick < tick; });
    // A snapshot of the same tick is replaced, so ticks stay strictly ascending, as the binary
    // searches need. The position is kept as an index because the insertion invalidates iterators.
    if (at != all.end() && (*at)->tick == w.matchTick) at = all.erase(at);
    size_t index = size_t(at - all.begin());
    all.insert(at, std::make_unique<Snapshot>());
    Snapshot& s = *all[index];
    s.tick = w.matchTick;

    // Copy the whole World into the spare level, cut that level into tiles, and hand the
    // level back to the store: the rest stays without it.
    s.rest.level.cells.swap(store.spareCells);
    s.rest.level.loadedCells.swap(store.spareLoadedCells);
    swapPixels(s.rest.level.levelTexture, store.spareTexels);
    s.rest = w;
    // Shapes are read while the copied level is still in place; after the swap back below, rest no
    // longer holds it.
    s.cells = shapeOf(s.rest.level.cells), s.loadedCells = shapeOf(s.rest.level.loadedCells);
    const TextureImage& texels = s.rest.level.levelTexture;
    s.texelWidth = texels.pixels ? texels.width : 0, s.texelHeight = texels.pixels ? texels.height : 0;
    s.texelChannels = texels.pixels ? texels.channels : 0;

    const Snapshot* before = index > 0 ? all[index - 1].get() : nullptr;
    if (before && !sameLevelShape(*before, s)) before = nullptr;
    Plane planes[3] = {planeOf(s.rest.level.cells), planeOf(s.rest.level.loadedCells), planeOf(s.rest.level.levelTexture)};
    // All three planes are cut before the level goes back to the store, since they point into its
    // memory. restoreSnapshot relies on this order of planes.
    for (const Plane& p : planes) cutPlane(p, s, before, s.tiles.size());

    s.rest.level.cells.swap(store.spareCells);
    s.rest.level.loadedCells.swap(store.spareLoadedCells);
    swapPixels(s.rest.level.levelTexture, store.spareTexels);
    s.restBytes = restBytesOf(s.rest);
    recount(all, index);
    // The following snapshot has a new predecessor, so which of its tiles count as shared may have
    // changed.
    recount(all, index + 1);
}

int32_t snapshotAtOrBefore(const SnapshotStore& store, int32_t tick) {
    const std::vector<std::unique_ptr<Snapshot>>& all = store.snapshots;
    auto after = std::upper_bound(all.begin(), all.end(), tick,
                                  [](int32_t t, const std::unique_ptr<Snapshot>& s) { return t < s->tick; });
    // With snapshots at ticks 0, 100 and 200, tick 150 gives index 1. The result is -1 when none
    // is early enough, which must not be passed to restoreSnapshot.
    return int32_t(after - all.begin()) - 1;
}

void restoreSnapshot(const SnapshotStore& store, int32_t index, World& into) {
    const Snapshot& s = *store.snapshots[size_t(index)];

    // The rest goes over into with its level set aside, so that the level's memory is kept.
    BoundedArray2D<uint8_t> cells, loadedCells;
    TextureImage texels;
    cells.swap(into.level.cells);
    loadedCells.swap(into.level.loadedCells);
    swapPixels(texels, into.level.levelTexture);
    // The snapshot's own level planes are empty, so this assignment would lose the level memory
    // had it not been set aside.
    into = s.rest;
    into.level.cells.swap(cells);
    into.level.loadedCells.swap(loadedCells);
    swapPixels(texels, into.level.levelTexture);

    giveShape(into.level.cells, s.cells);
    giveShape(into.level.loadedCells, s.loadedCells);
    TextureImage& t = into.level.levelTexture;
    // A recorded width of 0 means there was no texture. Otherwise memory is allocated only if the
    // size or channels differ.
    if (s.texelWidth == 0) t.release();
    else if (!t.pixels || t.width != s.texelWidth || t.height != s.texelHeight || t.channels != s.texelChannels)
        t.allocate(s.texelWidth, s.texelHeight, s.texelChannels);

    size_t next = pastePlane(planeOf(into.level.cells), s, 0);
    next = pastePlane(planeOf(into.level.loadedCells), s, next);
    pastePlane(planeOf(into.level.levelTexture), s, next);
}

void thinSnapshots(SnapshotStore& store, int32_t every) {
    if (every <= 1) return;
    std::vector<std::unique_ptr<Snapshot>>& all = store.snapshots;
    size_t kept = 0;
    for (std::unique_ptr<Snapshot>& s : all) {
        // With every = 4, ticks 0, 4 and 8 stay and 2 and 6 go. Kept entries close up in order;
        // while nothing has been dropped yet, an entry is moved onto itself, which leaves a
        // unique_ptr unchanged.
        if (s->tick % every == 0) all[kept++] = std::move(s);
        else store.dropped.push_back(std::move(s));
    }
    all.resize(kept);
    // A tile shared with a dropped snapshot may now be first held by a later one, which must then
    // count it.
    for (size_t i = 0; i < all.size(); ++i) recount(all, i);
}

// Releases at most count snapshots per call, spreading the cost of freeing. A tile's memory goes
// only when no other snapshot holds it.
void freeDropped(SnapshotStore& store, int32_t count) {
    for (int32_t n = 0; n < count && !store.dropped.empty(); ++n) store.dropped.pop_back();
}

void clearSnapshots(SnapshotStore& store) {
    store.snapshots.clear();
    store.dropped.clear();
}

// Snapshots waiting in dropped are not included, though their memory is still in use until
// freeDropped releases it.
size_t snapshotBytes(const SnapshotStore& store) {
    size_t n = 0;
    for (const std::unique_ptr<Snapshot>& s : store.snapshots) n += s->ownBytes;
    return n;
}

}  // namespace zerk
