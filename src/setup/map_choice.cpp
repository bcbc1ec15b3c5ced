#include "setup/map_choice.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "setup/user_settings.h"
#include "shell/picture_files.h"
#include "shell/textures.h"
#include "terrain/terrain.h"

namespace zerk {

const char* const defaultMapList = "which map.txt";

// A list is three short lines; anything much larger is some other file.
static constexpr uintmax_t largestMapList = 4096;
static constexpr int32_t levelSide = 1024;

// The first three lines of a list, cut as the map loader cuts them (253 characters, no
// carriage return); always three, empty where the file has none.
static std::vector<std::string> listLines(const std::string& list) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(gamePath("maps/" + list).c_str(), "rb");
    if (!f) return {"", "", ""};
    std::string line;
    int c;
    while (lines.size() < 3 && (c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else if (line.size() < 253) {
            line.push_back(char(c));
        }
    }
    if (lines.size() < 3 && !line.empty()) {
        if (line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::fclose(f);
    while (lines.size() < 3) lines.push_back("");
    return lines;
}

static bool fileExists(const std::string& gameFile) {
    struct stat s;
    return stat(gamePath(gameFile).c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The loader reads any map name containing ".map" from the one raw map file.
static bool rawMapName(const std::string& name) { return name.find(".map") != std::string::npos; }

bool playableMapList(const std::string& list) {
    std::string map = listLines(list)[0];
    if (map.empty()) return false;
    return rawMapName(map) || fileExists(map);
}

static bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> mapLists() {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(gamePath("maps"), error), end;
    for (; !error && it != end && names.size() < size_t(mostMapLists) * 4; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code sizeError;
        if (name.empty() || name[0] == '.' || !endsWith(name, ".txt") || !it->is_regular_file(sizeError) ||
            it->file_size(sizeError) > largestMapList || sizeError)
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    std::vector<std::string> lists;
    if (playableMapList(defaultMapList)) lists.push_back(defaultMapList);
    for (const std::string& name : names) {
        if (lists.size() >= size_t(mostMapLists)) break;
        if (name != defaultMapList && playableMapList(name)) lists.push_back(name);
    }
    return lists;
}

std::string nextMapList(const std::string& current) {
    std::vector<std::string> lists = mapLists();
    if (lists.empty()) return defaultMapList;
    std::string now = current.empty() ? defaultMapList : current;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i] == now) return lists[(i + 1) % lists.size()];
    return lists[0];
}

// "maps\rootcaves.bmp" gives "Rootcaves".
static std::string nameOf(const std::string& path) {
    std::string name = gamePath(path);
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string mapTitle(const std::string& list) {
    if (list.empty() || list == defaultMapList) {
        std::string map = listLines(defaultMapList)[0];
        return map.empty() ? "Default" : "Default (" + nameOf(map) + ")";
    }
    return nameOf(list);
}

std::string chosenMapList() {
    static std::string missingSaid;
    const std::string defaultPath = gamePath(std::string("maps/") + defaultMapList);
    // A list a tool names on its command line is the one it asked for.
    if (gamePath(mapListFile) != defaultPath) return mapListFile;
    const std::string& chosen = userSettings.map;
    if (chosen.empty() || chosen == defaultMapList) return defaultPath;
    if (playableMapList(chosen)) return gamePath("maps/" + chosen);
    if (missingSaid != chosen) {
        missingSaid = chosen;
        std::fprintf(stderr, "%s: the map list maps/%s cannot be played; playing maps/%s\n",
                     userSettingsPath().c_str(), chosen.c_str(), defaultMapList);
    }
    return defaultPath;
}

// --- the thumbnail ---

// The materials' plain colours, for a level without pictures.
static Rgb plainColour(uint8_t type) {
    switch (type) {
    case Empty: return {217, 197, 147};
    case Water:
    case Liquid: return {2, 95, 195};
    case Lava: return {225, 15, 5};
    case Dirt:
    case WetDirt: return {142, 112, 70};
    case HardDirt: return {90, 62, 38};
    case GreenRock: return {40, 150, 40};
    default: return {110, 110, 110};
    }
}

// A 1024 x 1024 picture of the level, bottom row first, or nothing.
static bool levelPicture(const std::string& name, PictureFile& picture) {
    if (name.size() < 4 || !fileExists(name)) return false;
    return readBmpFile(gamePath(name), picture) && picture.width == levelSide && picture.height == levelSide &&
           picture.bgr.size() >= size_t(levelSide) * levelSide * 3;
}

static Rgb texel(const PictureFile& p, int32_t x, int32_t y) {
    const uint8_t* b = p.bgr.data() + (size_t(y) * levelSide + size_t(x)) * 3;
    return {b[2], b[1], b[0]};
}

// The level's materials as the loader makes them, read only where the thumbnail looks:
// from the raw map's bytes (column by column, the frame rock) or the map picture's colours.
struct LevelMaterials {
    std::vector<uint8_t> raw;
    PictureFile picture;

    uint8_t at(int32_t x, int32_t y) const {
        if (!raw.empty()) {
            if (x < 13 || x > 1011 || y < 13 || y > 1011) return Rock;
            uint8_t v = raw[size_t(x) * levelSide + size_t(y)];
            return v <= GreenRock ? v : uint8_t(Empty);
        }
        // Stored bottom row first, as the level counts its rows.
        const uint8_t* p = picture.bgr.data() + (size_t(y) * levelSide + size_t(x)) * 3;
        return classifyMapColour(p[2], p[1], p[0]);
    }
};

static bool readMaterials(const std::string& map, LevelMaterials& level) {
    if (rawMapName(map)) {
        level.raw.assign(size_t(levelSide) * levelSide, Empty);
        FILE* raw = std::fopen(gamePath("maps/default map.map").c_str(), "rb");
        size_t got = raw ? std::fread(level.raw.data(), 1, level.raw.size(), raw) : 0;
        if (raw) std::fclose(raw);
        for (size_t i = got; i < level.raw.size(); ++i) level.raw[i] = Empty;
        return true;
    }
    if (!fileExists(map)) return false;
    const std::string path = gamePath(map);
    bool read = map.find(".bmp") != std::string::npos   ? readBmpFile(path, level.picture)
                : map.find(".tga") != std::string::npos ? readTgaFile(path, level.picture)
                                                        : false;
    return read && level.picture.width == levelSide && level.picture.height == levelSide &&
           level.picture.bgr.size() >= size_t(levelSide) * levelSide * 3;
}

// Each thumbnail pixel is the mean of four cells of its block, each coloured as the level
// shows it: solid ground from the terrain picture, open space from the background, water
// and liquid half of each.
bool mapThumbnail(const std::string& list, int32_t side, std::vector<uint8_t>& pixels) {
    pixels.clear();
    if (side < 1 || side > levelSide) return false;
    std::vector<std::string> lines = listLines(list.empty() ? defaultMapList : list);
    LevelMaterials level;
    if (lines[0].empty() || !readMaterials(lines[0], level)) return false;
    PictureFile background, ground;
    bool hasBackground = levelPicture(lines[1], background), hasGround = levelPicture(lines[2], ground);

    pixels.assign(size_t(side) * size_t(side) * 3, 0);
    const float block = float(levelSide) / float(side);
    for (int32_t ty = 0; ty < side; ++ty)
        for (int32_t tx = 0; tx < side; ++tx) {
            int32_t sum[3] = {0, 0, 0};
            for (int32_t k = 0; k < 4; ++k) {
                int32_t x = int32_t((float(tx) + 0.25f + 0.5f * float(k % 2)) * block);
                int32_t y = int32_t((float(ty) + 0.25f + 0.5f * float(k / 2)) * block);
                uint8_t t = level.at(x, y);
                Rgb solid = hasGround ? texel(ground, x, y) : plainColour(t);
                Rgb open = hasBackground ? texel(background, x, y) : plainColour(Empty);
                Rgb c = solid;
                if (t == Empty) c = open;
                if (t == Water || t == Liquid) {
                    Rgb w = t == Water || !hasGround ? plainColour(Water) : solid;
                    c = {uint8_t((w.red + open.red) / 2), uint8_t((w.green + open.green) / 2),
                         uint8_t((w.blue + open.blue) / 2)};
                }
                sum[0] += c.red;
                sum[1] += c.green;
                sum[2] += c.blue;
            }
            uint8_t* out = pixels.data() + (size_t(ty) * size_t(side) + size_t(tx)) * 3;
            for (int32_t i = 0; i < 3; ++i) out[i] = uint8_t(sum[i] / 4);
        }
    return true;
}

}  // namespace zerk
