#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/picture_files.h"
#include "shell/printable.h"
#include "shell/random.h"
#include "terrain/terrain.h"

namespace zerk {

constexpr int32_t levelSide = 1024;
constexpr size_t rawMapBytes = size_t(levelSide) * levelSide;
constexpr size_t pictureHeaderBytes = 54;
constexpr size_t picturePixelBytes = rawMapBytes * 3;
constexpr size_t listLineLimit = 253;

// One line of the list file: at most 253 characters are kept, the rest of an overlong
// line is skipped up to its newline, and a carriage return before the newline is dropped.
static std::string readListLine(FILE* f) {
    std::string line;
    if (!f) return line;
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        if (line.size() < listLineLimit) line.push_back(char(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The raw map: byte x * 1024 + y is cell (x, y). Bytes the file lacks, and values that
// are no material, leave open space; the frame is rock whatever the file holds. A missing
// or short file is said, as the level it gives is not what its maker drew.
static void readRawMap(Level& level, FILE* raw, const std::string& path, int openError) {
    static uint8_t bytes[rawMapBytes];
    size_t got = raw ? std::fread(bytes, 1, rawMapBytes, raw) : 0;
    if (!raw)
        std::fprintf(stderr, "Zerk: the map %s could not be opened (%s); the level is open space.\n",
                     printable(path).c_str(), std::strerror(openError));
    else if (got < rawMapBytes)
        std::fprintf(stderr, "Zerk: the map %s ends after %zu of its %zu bytes; the rest of the level is open space.\n",
                     printable(path).c_str(), got, rawMapBytes);
    std::memset(bytes + got, Empty, rawMapBytes - got);
    for (int32_t x = 0; x < levelSide; ++x) {
        for (int32_t y = 0; y < levelSide; ++y) {
            bool frame = x < 13 || x > 1011 || y < 13 || y > 1011;
            uint8_t v = bytes[size_t(x) * levelSide + size_t(y)];
            setCell(level, x, y, frame ? uint8_t(Rock) : v <= GreenRock ? v : uint8_t(Empty));
        }
    }
}

[[noreturn]] static void endForMissingMap(const std::string& listFileName, const std::string& mapName,
                                          const char* why) {
    if (mapName.empty())
        std::fprintf(stderr, "Zerk: %s names no map picture.\n", printable(gamePath(listFileName)).c_str());
    else
        std::fprintf(stderr, "Zerk: the map picture %s %s.\n", printable(gamePath(mapName)).c_str(), why);
    std::exit(1);
}

static void readMapPicture(Level& level, const std::string& listFileName, const std::string& mapName) {
    BoundedArray2D<Rgb> image;
    if (!loadMapPicture(mapName, image)) endForMissingMap(listFileName, mapName, "could not be read");
    if (image.rows != levelSide || image.columns != levelSide)
        endForMissingMap(listFileName, mapName, "is not 1024 x 1024 pixels");
    for (int32_t x = 0; x < levelSide; ++x)
        for (int32_t y = 0; y < levelSide; ++y) {
            Rgb p = image.get(x, 1023 - y);
            setCell(level, x, y, classifyMapColour(p.red, p.green, p.blue));
        }
}

// A background or terrain picture: a 24-bit BMP of 1024 x 1024 pixels, stored bottom row
// first as blue, green, red, which is the level texture's layout once blue and red are
// swapped. One that cannot be read, has another size or is shorter than the plain form
// of such a picture counts as no picture.
static bool readLevelPicture(const std::string& name, TextureImage& picture) {
    const std::string path = gamePath(name);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool whole = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= long(pictureHeaderBytes + picturePixelBytes);
    std::fclose(f);
    PictureFile file;
    if (!whole || !readBmpFile(path, file) || file.width != levelSide || file.height != levelSide) return false;
    const uint8_t* from = file.bgr.data();
    for (size_t i = 0; i < picturePixelBytes; i += 3) {
        picture.pixels[i] = from[i + 2];
        picture.pixels[i + 1] = from[i + 1];
        picture.pixels[i + 2] = from[i];
    }
    return true;
}

// Without a picture the array stays, all black: reads of it see a fixed black picture.
static void loadLevelPicture(bool& has, const std::string& name, TextureImage& picture) {
    if (has) has = readLevelPicture(name, picture);
    if (!has) std::memset(picture.pixels, 0, picturePixelBytes);
}

uint32_t levelTexelsDrawnFrom = 1;

void redrawLevelTexels(Level& level) {
    levelTexelsDrawnFrom = level.random;
    for (int32_t x = 0; x < levelSide; ++x)
        for (int32_t y = 0; y < levelSide; ++y) refreshCellPixel(level, x, y, false);
    uploadWholeLevel(level);
}

std::string mapListFile = "maps\\which map.txt";

static void copyCells(BoundedArray2D<uint8_t>& to, const BoundedArray2D<uint8_t>& from) {
    std::memcpy(to.cells, from.cells, rawMapBytes);
}

std::string loadedMapList;

bool loadMap(Level& level, const std::string& listFileName) {
    prepareTerrainImages(level);

    const bool sameList = loadedMapList.empty() || gamePath(listFileName) == loadedMapList;
    if (sameList && level.cells.rows == levelSide && level.loadedCells.rows == levelSide &&
        level.cells.columns == levelSide && level.loadedCells.columns == levelSide) {
        copyCells(level.cells, level.loadedCells);
        redrawLevelTexels(level);
        return false;
    }

    loadedMapList = gamePath(listFileName);
    FILE* list = std::fopen(gamePath(listFileName).c_str(), "rb");
    std::string mapName = readListLine(list);
    std::string backgroundName = readListLine(list);
    std::string terrainName = readListLine(list);
    if (list) std::fclose(list);
    mapPictures.hasBackgroundPicture = backgroundName.size() >= 4;
    mapPictures.hasTerrainPicture = terrainName.size() >= 4;

    const std::string rawPath = gamePath("maps\\default map.map");
    FILE* raw = std::fopen(rawPath.c_str(), "rb");
    int rawError = errno;
    level.mapSize = levelSide;
    level.cells.resize(levelSide, levelSide);
    level.loadedCells.resize(levelSide, levelSide);
    if (mapName.find(".map") != std::string::npos) {
        readRawMap(level, raw, rawPath, rawError);
    } else {
        if (raw) std::fclose(raw);
        raw = nullptr;
        readMapPicture(level, listFileName, mapName);
    }
    if (raw) std::fclose(raw);

    loadLevelPicture(mapPictures.hasBackgroundPicture, backgroundName, mapPictures.backgroundPicture);
    loadLevelPicture(mapPictures.hasTerrainPicture, terrainName, mapPictures.terrainPicture);

    copyCells(level.loadedCells, level.cells);
    redrawLevelTexels(level);
    return true;
}

}  // namespace zerk
