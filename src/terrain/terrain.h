// The destructible level: a 1024 x 1024 grid of one-byte cells, the cells as the map
// was loaded, and the level texture whose texels follow every change of a cell.
#pragma once
#include <cstdint>
#include <string>

#include "shell/bounded_array.h"
#include "shell/textures.h"

namespace zerk {

enum CellType : uint8_t {
    Empty = 0, Water = 1, Liquid = 2, Lava = 3, Dirt = 4, WetDirt = 5, HardDirt = 6,
    Rock = 7, GreenRock = 8, PlayerCell = 9,  // 9 + i: the body of player i
};

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

struct Particle;

// The level as a match has it: the generator every rule of the match draws from (the
// level's random colours among them), the cells, the cells as loaded, the level's texels
// (they carry those colours and every stain) and what flies about in it. A plain record:
// the match's World holds one and copies it whole.
struct Level {
    uint32_t random = 1;                  // 1 until seeded
    int32_t mapSize = 1024;
    BoundedArray2D<uint8_t> cells;        // [x][y], y upwards
    BoundedArray2D<uint8_t> loadedCells;  // the map as loaded; never changed in a match
    TextureImage levelTexture;            // 1024 x 1024 RGB, row 0 at the bottom; its texture name unused
    Particle* particles = nullptr;               // newest first; only removeDeadParticles frees them
    // Particles made by the constructors and not yet freed (see particleRoomLeft).
    int32_t liveParticleCount = 0;
};

// The program's own match's level, by the name the program has always used (see
// match/world.h); the level's functions take the Level they work on.
extern Level& boundLevel;

// The pictures the map list names, as read with the map: shared by every match on that
// map and read-only while one runs, like the weapons' definitions.
struct MapPictures {
    TextureImage backgroundPicture;
    TextureImage terrainPicture;
    bool hasBackgroundPicture = false;
    bool hasTerrainPicture = false;
};
extern MapPictures mapPictures;
// The texture the level's texels are uploaded to: the program's, not the match's.
extern uint32_t levelTextureName;

inline bool isSolid(uint8_t v) { return v >= Lava && v <= GreenRock; }
// Open space, water and liquid: what worms, shots and particles move through.
inline bool isOpen(uint8_t v) { return v <= Liquid; }
inline bool isWormBody(uint8_t v) { return v >= PlayerCell; }

// The cell under a float position: each coordinate truncated toward zero.
inline uint8_t cellAt(const Level& level, int32_t x, int32_t y) { return level.cells.get(x, y); }
inline uint8_t cellAtPoint(const Level& level, float x, float y) { return level.cells.get(int32_t(x), int32_t(y)); }
inline void setCell(Level& level, int32_t x, int32_t y, uint8_t v) { level.cells.set(x, y, v); }

Rgb cellColour(Level& level, uint8_t type, Rgb previous = Rgb{});

bool isSolidLeftOf(const Level& level, float x, float y);
bool isSolidRightOf(const Level& level, float x, float y);
bool isSolidAbove(const Level& level, float x, float y);
bool isSolidBelow(const Level& level, float x, float y);

// The three 1024 x 1024 RGB pixel arrays exist from the first use of the terrain on.
void prepareTerrainImages(Level& level);
Rgb levelTexel(const Level& level, int32_t x, int32_t y);       // black outside the texture
Rgb backgroundTexel(int32_t x, int32_t y);  // black where the map has no background picture
void setLevelTexel(Level& level, int32_t x, int32_t y, Rgb colour);

void refreshCellPixel(Level& level, int32_t x, int32_t y, bool upload);
void uploadLevelBlock(Level& level, int32_t x, int32_t y, int32_t width, int32_t height);  // clipped to the texture
void uploadWholeLevel(Level& level);
// Every texel drawn again from its cell, with random colours from the generator as it
// stands (loading a map does this); levelTexelsDrawnFrom keeps that generator state, so
// the same cells and state give the same texels.
void redrawLevelTexels(Level& level);
extern uint32_t levelTexelsDrawnFrom;

// Map loading. mapListFile names the three-line list of the map and its pictures.
extern std::string mapListFile;  // "maps\\which map.txt" unless a tool names another
// Reads the map the list names, or, once one has been read, puts the level back as it was
// loaded without reading a file. True when it read the map afresh.
bool loadMap(Level& level, const std::string& listFileName);
// The list the level was last read from (a game path): loading it again only puts the
// level back as it was loaded, another list is read afresh.
extern std::string loadedMapList;
bool loadMapPicture(const std::string& fileName, BoundedArray2D<Rgb>& image);
bool readBmpMapPicture(const std::string& fileName, BoundedArray2D<Rgb>& image);
bool readTgaMapPicture(const std::string& fileName, BoundedArray2D<Rgb>& image);
uint8_t classifyMapColour(int32_t r, int32_t g, int32_t b);

// The level keeps living worms free of new dirt and lets nothing regrow under a worm or a
// crate, but it knows them only as their callers tell it: the centres of the worms that
// dirt must not bury (at most 8; see livingWormCentres in weapons/player.h), and a door
// saying whether a worm or a crate of the match stands too near (x, y) for dirt to grow
// there (match/occupants.cpp).
struct WormCentres {
    float centreX[8], centreY[8];
    int32_t count = 0;
};
typedef bool (*RegrowthBlocked)(const void* match, float x, float y);

// Destruction and regrowth.
void digCircle(Level& level, const WormCentres& keepFree, int32_t x, int32_t y, int32_t r);
void addDirtCircle(Level& level, const WormCentres& keepFree, int32_t x, int32_t y, int32_t r, bool restore);
void regrowStep(Level& level, RegrowthBlocked blocked, const void* match);

}  // namespace zerk
