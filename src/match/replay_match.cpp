/*
 * Takes down the state a match starts from, puts it back later and steps the match again with
 * recorded controls. captureReplayStart copies the world into a ReplayStart, and
 * putBackReplayStart does the reverse. startReplayMatch puts the state back and then runs newGame
 * on it, so what is captured has to be the state before New Game; after that, stepReplayTick plays
 * one tick at a time. Hashes of the weapon, character and map files travel with the start, so that
 * dataMismatch can name what differs in the game folder.
 */
#include "match/replay_match.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "match/match.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/textures.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "weapons/projectiles.h"
#include "match/world.h"

namespace zerk {

const char* const zerkVersion = "1.0";

namespace {

// A running hash: several files fed one after another give one value that depends on their order.
// Replays store the results, so changing either constant makes the data of every earlier recording
// look different.
struct FileHash {
    uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    // With its name, so that a renamed file counts as a change; a missing file hashes as
    // its name alone.
    void file(const std::string& name, bool withName = true) {
        // The name goes in as the game writes it, not as the path gamePath makes of it, so the
        // result does not depend on where the game folder lies.
        if (withName) bytes(name.data(), name.size());
        FILE* f = std::fopen(gamePath(name).c_str(), "rb");
        if (!f) return;
        unsigned char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes(buffer, n);
        std::fclose(f);
    }
    std::string text() const {
        char s[17];
        std::snprintf(s, sizeof s, "%016llx", (unsigned long long)value);
        return s;
    }
};

// The map list names the map and its two pictures, one to a line; a tool may name a list
// of its own, kept anywhere (its content counts, not its name).
std::vector<std::string> mapFiles(const std::string& mapList) {
    // The order matters to the callers: the list itself is at 0, the default map at 1, and the
    // list's own entries start at 2. dataHashes leaves out the name of entry 0, and
    // captureReplayStart takes the map's name from entry 2.
    std::vector<std::string> names = {mapList, "maps\\default map.map"};
    FILE* f = std::fopen(gamePath(mapList).c_str(), "rb");
    if (!f) return names;
    char line[512];
    for (int32_t i = 0; i < 3 && std::fgets(line, sizeof line, f); ++i) {
        std::string s = line;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // An empty line adds no name but still counts as one of the three.
        if (!s.empty()) names.push_back(s);
    }
    std::fclose(f);
    return names;
}

// "maps\big cave.map" gives "big cave". A dot at the very front does not start an extension, so
// ".map" stays whole.
std::string baseName(std::string path) {
    size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos) path = path.substr(cut + 1);
    size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? path : path.substr(0, dot);
}

// The counterpart of resetPlayer. A new setup field has to be added to both, and to slotText and
// parseSlot, or it is lost on the way through the file.
ReplaySlot slotOf(const Player& p) {
    ReplaySlot s;
    s.inPlay = p.worm.inPlay;
    s.team = p.team;
    s.damageTakenPercent = p.damageTakenPercent;
    s.damageDealtPercent = p.damageDealtPercent;
    s.character = p.worm.character;
    s.aiControlled = p.aiControlled;
    s.aimSpeed = p.aimSpeed;
    s.autoChangeFromMeleeAndPistol = p.worm.autoChangeFromMeleeAndPistol;
    s.autoChangeFromEmpty = p.worm.autoChangeFromEmpty;
    std::memcpy(s.keys, p.keys, sizeof s.keys);
    return s;
}

// A player as start-up leaves one, with the setup of the slot.
void resetPlayer(World& world, int32_t index, const ReplaySlot& s) {
    Player& p = world.fight.players.at(index);
    // Done while the worm still has its rope, as the whole player is overwritten below.
    freeSegments(p.worm.rope);
    // Where the worm's view sits on the screen only matters to drawing, and a human's view
    // is placed at its first spawn: until then it stays where it was.
    Worm place = p.worm;
    p = Player();
    p.worm.viewTop = place.viewTop, p.worm.viewBottom = place.viewBottom;
    p.worm.viewLeft = place.viewLeft, p.worm.viewRight = place.viewRight;
    p.worm.index = index;
    p.worm.inPlay = s.inPlay;
    p.team = s.team;
    p.damageTakenPercent = s.damageTakenPercent;
    p.damageDealtPercent = s.damageDealtPercent;
    // This game folder may have fewer characters than the one recorded in, so the number is
    // brought into range. With none at all the upper bound would be -1, below the lower one, which
    // std::clamp does not allow; 0 is used then.
    p.worm.character = characters.size() > 0 ? std::clamp(s.character, 0, characters.size() - 1) : 0;
    p.aiControlled = s.aiControlled;
    p.aimSpeed = s.aimSpeed;
    p.worm.autoChangeFromMeleeAndPistol = s.autoChangeFromMeleeAndPistol;
    p.worm.autoChangeFromEmpty = s.autoChangeFromEmpty;
    std::memcpy(p.keys, s.keys, sizeof p.keys);
}

void clearLeftovers(World& world) {
    for (Particle* p = world.level.particles; p; p = p->next) p->flags &= uint8_t(~Alive);
    removeDeadParticles(world.level);
    // Aged past their lifetime so that the usual removal takes them. Adding 1 to a lifetime of
    // INT32_MAX would overflow, so the age stops at the lifetime there.
    for (Projectile* p = world.fight.projectiles; p; p = p->next) p->age = p->lifetime < INT32_MAX ? p->lifetime + 1 : p->lifetime;
    removeDeadProjectiles(world.fight);
    freeAllCrates(world);
    world.floatingMessages.resize(0);
    world.fight.explosions.resize(0);
}

// The cells as they lie in memory, the way captureReplayStart took them, and the texels
// drawn from them as the recording's were.
void restoreLevel(World& world, const ReplayStart& s) {
    BoundedArray2D<uint8_t>& cells = world.level.cells;
    if (s.levelSide == cells.rows && s.levelSide == cells.columns && cells.cells)
        std::memcpy(cells.cells, s.cells.data(), s.cells.size());
    // Set before the texels are redrawn, since they are drawn with the generator in this state.
    world.level.random = s.texelRandomState;
    redrawLevelTexels(world.level);
}

}  // namespace

void dataHashes(const std::string& mapList, std::string& weapons, std::string& characters, std::string& map) {
    std::vector<std::string> names;
    if (DIR* d = opendir(gamePath("weapons").c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(std::string("weapons\\") + e->d_name);
        closedir(d);
    }
    // A folder is listed in no fixed order, and the hash depends on order, so without sorting the
    // same files could give different hashes.
    std::sort(names.begin(), names.end());
    FileHash w, c, m;
    for (const std::string& n : names) w.file(n);
    c.file("characters.txt");
    std::vector<std::string> maps = mapFiles(mapList);
    // The list's own name stays out of the hash, while the files it leads to are hashed with
    // theirs.
    for (size_t i = 0; i < maps.size(); ++i) m.file(maps[i], i > 0);
    weapons = w.text();
    characters = c.text();
    map = m.text();
}

std::string dataMismatch(const ReplayStart& s) {
    std::string w, c, m;
    dataHashes(s.mapList, w, c, m);
    std::vector<std::string> differ;
    if (w != s.weaponsHash) differ.push_back("the weapons");
    if (c != s.charactersHash) differ.push_back("the characters");
    if (m != s.mapHash) differ.push_back("the map");
    if (differ.empty()) return "";
    std::string text = differ[0];
    // All three together read "the weapons, the characters and the map", with the " and " placed
    // before the last.
    for (size_t i = 1; i < differ.size(); ++i) text += (i + 1 == differ.size() ? " and " : ", ") + differ[i];
    // "The map" is the one singular among the three, and takes "differs" only when it stands
    // alone.
    bool one = differ.size() == 1 && differ[0] == "the map";
    return text + (one ? " differs" : " differ") + " from this game folder's";
}

void captureReplayStart(World& world, ReplayStart& s, const std::string& mapList) {
    s = ReplayStart();
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    if (std::tm* t = std::localtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", t);
    s.date = date;
    s.gameVersion = zerkVersion;
    s.mapList = mapList;
    // With no map list on record as loaded, the match's own list stands in for it.
    s.levelList = loadedMapList.empty() ? mapList : loadedMapList;
    std::vector<std::string> files = mapFiles(mapList);
    s.mapName = files.size() > 2 ? baseName(files[2]) : "default map";
    dataHashes(mapList, s.weaponsHash, s.charactersHash, s.mapHash);
    s.settings = world.settings;
    for (int32_t i = 0; i < 8 && i < world.fight.players.size(); ++i) s.slots[i] = slotOf(world.fight.players.at(i));
    s.randomState = world.level.random;
    s.texelRandomState = levelTexelsDrawnFrom;
    // Key codes 1 to 10 go into bits 0 to 9; putBackReplayStart shifts them back the same way.
    for (int32_t k = 0; k < 10; ++k)
        if (isKeyDown(world.keys, uint8_t(k + 1))) s.computerKeys = uint16_t(s.computerKeys | (1u << k));
    s.humanSlots = world.humanSlots;
    const BoundedArray2D<uint8_t>& cells = world.level.cells;
    // A level that is missing or not square is left out, and levelSide stays 0 with no cells.
    if (cells.cells && cells.rows == cells.columns) {
        s.levelSide = cells.rows;
        s.cells.assign(cells.cells, cells.cells + size_t(cells.rows) * size_t(cells.columns));
    }
}

void putBackReplayStart(World& world, const ReplayStart& s, bool freshLevel) {
    // First, as loading another map than the one in memory sends every worm back in.
    if (freshLevel) openMap(world, s.levelList, world.gameState);
    for (int32_t i = 0; i < 8 && i < world.fight.players.size(); ++i) resetPlayer(world, i, s.slots[i]);
    clearLeftovers(world);

    // Fullscreen belongs to whoever is watching, not to the match, and the file does not hold it;
    // without this the replay's default would replace it.
    bool fullscreen = world.settings.fullscreen;
    world.settings = s.settings;
    world.settings.fullscreen = fullscreen;

    restoreLevel(world, s);

    // Keys held at this moment are let go first, so that the computer players' keys are exactly
    // those recorded.
    std::memset(world.keys, 0, sizeof world.keys);
    for (int32_t k = 0; k < 10; ++k)
        if (s.computerKeys & (1u << k)) setKey(world.keys, uint8_t(k + 1), true);
    // Has to come after restoreLevel, which sets this same generator to the texels' state and
    // draws from it.
    world.level.random = s.randomState;
    world.humanSlots = uint8_t(s.humanSlots | localHumanSlots);
    rebuildTeamRoster(world);
}

// newGame runs on the restored state with the generator where the recording had it, so it must
// follow putBackReplayStart directly, with no random draw in between.
void startReplayMatch(World& world, const ReplayStart& s, bool safeSpawns, int32_t computerSkill) {
    putBackReplayStart(world, s, true);
    newGame(world, safeSpawns, computerSkill);
    world.matchStarted = true;
    // New Game on another map than the one in the level loads it, whatever the reload
    // setting says.
    if (world.gameState == 6 && !loadedMapList.empty() && gamePath(s.mapList) != loadedMapList) world.gameState = 3;
    // Loads the list the match was played on, which may not be the levelList that
    // putBackReplayStart opened.
    if (world.gameState == 3) openMap(world, s.mapList, 6);
}

// The controls go in before the update that reads them. Calls must follow the order of the
// recorded ticks, one for each, as every tick builds on the state the last one left.
void stepReplayTick(World& world, const TickInput& input) {
    applyTickInput(world, input);
    matchUpdate(world);
}

}  // namespace zerk
