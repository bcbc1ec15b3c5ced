// The sounds of the game folder, the list that gives weapons and stages theirs, and the
// rules for everything the list does not name.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/textures.h"
#include "sound/audio_door.h"
#include "sound/sound.h"
#include "weapons/weapon_defs.h"

namespace zerk {

// Turns weapon indexes and match cues into indexes of one table of sounds, and gives each sound
// there its mixer handles. soundIndex is the one place that adds entries; the list reader, the
// rules and the loader all go through it, so a name has a single entry however often it is used.
// The list should be read before the files are loaded, since a sound added afterwards has no
// handles and stays silent until loadSoundFiles runs again. Lookups try the listed sound first and
// fall back to a rule.
SoundTable soundTable;

namespace {

// Matched by exact name in soundIndex, which copies the three values into the new SoundFile.
struct SoundTrait {
    const char* name;
    int32_t priority, gapFrames;
    float gain;
};

// How the game's own sounds behave in the mix. A modder's sound gets the defaults of
// SoundFile: a shot's importance and a short gap.
const SoundTrait traits[] = {
    {"blast_large", 7, 2, 1.0f},     {"blast_medium", 6, 2, 0.85f},  {"blast_small", 5, 3, 0.65f},
    {"impact", 1, 6, 0.25f},          {"worm_dies", 7, 10, 0.9f},      {"worm_returns", 4, 10, 0.5f},
    {"worm_hurt", 4, 24, 0.6f},      {"pickup_health", 6, 5, 0.7f},   {"pickup_weapon", 6, 5, 0.7f},
    {"pickup_invisibility", 6, 5, 0.7f}, {"pickup_invincibility", 6, 5, 0.7f},
    {"pistol", 3, 5, 0.35f},          {"rifle", 4, 3, 0.6f},           {"shotgun", 4, 3, 0.7f},
    {"launcher", 4, 3, 0.6f},        {"flamer", 3, 17, 0.45f},        {"laser", 3, 3, 0.5f},
    {"thrown", 3, 4, 0.5f},          {"swing", 3, 12, 0.45f},         {"melee_hit", 4, 10, 0.7f},
    {"bounce", 1, 5, 0.35f},         {"rope_shot", 2, 30, 0.35f},     {"rope_catch", 2, 8, 0.4f},
    {"rope_release", 2, 30, 0.25f},  {"dig", 2, 30, 0.3f},            {"splash_water", 2, 10, 0.5f},
    {"splash_liquid", 2, 10, 0.5f},  {"lava_hiss", 3, 30, 0.5f},      {"crate_lands", 3, 10, 0.6f},
    {"reload", 2, 6, 0.4f},          {"menu_move", 9, 0, 0.5f},       {"menu_choose", 9, 0, 0.6f},
    {"match_start", 9, 0, 0.7f},     {"match_end", 9, 0, 0.7f},
};

// In the shots table this marks an unlisted weapon too, although the rule used there is the
// charge, not the size.
constexpr int32_t bySizeRule = -1;
// Kept apart from -1 so that a listed "none" silences a weapon instead of handing it back to the
// rules. The soundFor functions turn it into -1 before returning.
constexpr int32_t silent = -2;

// A sound of a few seconds is well under a megabyte; a huge file would take memory four
// times over (its pitch variants) and is not loaded.
constexpr std::streamoff largestSoundFile = 16 * 1024 * 1024;

// A list is a few kilobytes; a huge one is not ours and is not read.
constexpr std::streamsize largestSoundList = 256 * 1024;

// The name is later set between "sounds\" and ".wav", so it must hold no folder and no ending:
// "zap" passes, "zap.wav" does not.
bool soundNameUsable(const std::string& name) {
    if (!isPlainName(name) || name.size() > 100) return false;
    for (char c : name)
        if (c == '.' || c == ' ' || c == '\\') return false;
    return true;
}

// "comet2": weapon "comet", stage 2; false when the name has no stage number at its end.
bool splitStage(const std::string& name, std::string& weapon, int32_t& stage) {
    size_t digits = name.find_last_not_of("0123456789");
    // For "comet2" the last non-digit is at 4 and the size is 6, which leaves one digit. A name of
    // digits alone has no weapon part, and more than two digits are refused, which also keeps atoi
    // within range.
    if (digits == std::string::npos || digits + 1 == name.size() || name.size() - digits - 1 > 2) return false;
    weapon = name.substr(0, digits + 1);
    stage = std::atoi(name.c_str() + digits + 1);
    return stage >= 1 && stage <= maxProjectileStages;
}

// Null entries of the weapon list are passed over, and the first of two equal names wins.
int32_t weaponNamed(const std::string& name) {
    for (int32_t i = 0; i < weaponList.size(); ++i)
        if (weaponList.at(i) != nullptr && weaponList.at(i)->name == name) return i;
    return -1;
}

// Only ever grows the tables, so listed entries survive. The lookups call it as well, so they work
// even if no list was read.
void makeRoom(SoundTable& table) {
    size_t n = size_t(weaponList.size());
    if (table.shots.size() < n) table.shots.resize(n, bySizeRule);
    if (table.stages.size() < n) table.stages.resize(n);
}

int32_t named(SoundTable& table, const char* name) { return soundIndex(table, name); }

}  // namespace

int32_t soundIndex(SoundTable& table, const std::string& name) {
    if (name == "none") return silent;
    for (size_t i = 0; i < table.files.size(); ++i)
        if (table.files[i].name == name) return int32_t(i);
    SoundFile f;
    f.name = name;
    for (const SoundTrait& c : traits)
        if (name == c.name) {
            f.priority = c.priority;
            f.gapFrames = c.gapFrames;
            f.gain = c.gain;
        }
    // Adding may move the whole vector, so keep the returned index rather than a reference to a
    // SoundFile across calls.
    table.files.push_back(f);
    return int32_t(table.files.size()) - 1;
}

void readSoundList(SoundTable& table, const std::string& path) {
    makeRoom(table);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: not found; every weapon sounds by the rules of the weapons guide\n", path.c_str());
        return;
    }
    // One byte more than the limit is asked for: getting it proves the file too large without
    // measuring it first.
    std::string data(size_t(largestSoundList) + 1, '\0');
    in.read(&data[0], largestSoundList + 1);
    data.resize(size_t(in.gcount()));
    if (std::streamsize(data.size()) > largestSoundList) {
        std::fprintf(stderr, "%s: too large to be a sound list; not read\n", path.c_str());
        return;
    }

    std::istringstream lines(data);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string who, sound, extra;
        if (!(words >> who)) continue;
        const char* problem = nullptr;
        // Exactly two words are wanted, so a third is as wrong as a missing second. A carriage
        // return left by the binary read counts as white space and does no harm.
        if (!(words >> sound) || (words >> extra)) problem = "is not \"weapon sound\"";
        else if (sound != "none" && !soundNameUsable(sound)) problem = "names a sound that is not a plain file name";
        // The whole name is tried before a stage is split off, so a weapon whose own name ends in
        // a digit is still found, and its line sets the shot.
        int32_t weapon = problem ? -1 : weaponNamed(who);
        std::string stem;
        int32_t stage = 0;
        if (!problem && weapon < 0 && splitStage(who, stem, stage)) weapon = weaponNamed(stem);
        if (!problem && weapon < 0) problem = "names no weapon of the weapon list";
        if (problem) {
            std::fprintf(stderr, "%s: line %d %s; skipped\n", path.c_str(), number, problem);
            continue;
        }
        // Reached only by a line that passed every check, so a skipped line adds no sound. A later
        // line for the same weapon and stage replaces the earlier one.
        int32_t file = soundIndex(table, sound);
        if (stage == 0) {
            table.shots[size_t(weapon)] = file;
        } else {
            std::vector<int32_t>& list = table.stages[size_t(weapon)];
            // Stages skipped over keep the size rule: if only stage 3 is listed, the entries
            // become -1, -1 and the sound.
            if (list.size() < size_t(stage)) list.resize(size_t(stage), bySizeRule);
            list[size_t(stage - 1)] = file;
        }
    }
}

int32_t soundForShot(SoundTable& table, int32_t weapon) {
    makeRoom(table);
    if (weapon >= 0 && size_t(weapon) < table.shots.size() && table.shots[size_t(weapon)] != bySizeRule) {
        int32_t listed = table.shots[size_t(weapon)];
        return listed == silent ? -1 : listed;
    }
    const WeaponDef* w = weaponList.at(weapon);
    return named(table, w != nullptr && w->chargeSpeed != 0.0f ? "thrown" : "pistol");
}

int32_t soundForBlast(SoundTable& table, int32_t weapon, int32_t stage, float size) {
    makeRoom(table);
    if (weapon >= 0 && size_t(weapon) < table.stages.size()) {
        const std::vector<int32_t>& list = table.stages[size_t(weapon)];
        if (stage >= 1 && size_t(stage) <= list.size() && list[size_t(stage - 1)] != bySizeRule) {
            int32_t listed = list[size_t(stage - 1)];
            return listed == silent ? -1 : listed;
        }
    }
    // Both limits belong to the smaller class: 10 is still small, 10.5 and 24 are medium, 24.5 is
    // large.
    if (size <= 0.0f) return named(table, "impact");
    if (size <= 10.0f) return named(table, "blast_small");
    if (size <= 24.0f) return named(table, "blast_medium");
    return named(table, "blast_large");
}

// The meaning of cue.detail depends on the kind: a weapon index for shots and explosions, the
// liquid for a splash, the crate's kind for a pickup.
int32_t soundForCue(SoundTable& table, const SoundCue& cue) {
    switch (cue.kind) {
    case CueKind::Shot: return soundForShot(table, cue.detail);
    case CueKind::Explosion: return soundForBlast(table, cue.detail, cue.stage, cue.size);
    case CueKind::Bounce: return named(table, "bounce");
    case CueKind::RopeShot: return named(table, "rope_shot");
    case CueKind::RopeCatch: return named(table, "rope_catch");
    case CueKind::RopeRelease: return named(table, "rope_release");
    case CueKind::Dig: return named(table, "dig");
    case CueKind::Splash: return named(table, cue.detail == 0 ? "splash_water" : "splash_liquid");
    case CueKind::LavaHiss: return named(table, "lava_hiss");
    // Fire and slow drowning take health a sliver at a time: only a real wound cries out.
    case CueKind::WormHurt: return cue.size >= 1.0f ? named(table, "worm_hurt") : -1;
    case CueKind::WormDies: return named(table, "worm_dies");
    case CueKind::WormReturns: return named(table, "worm_returns");
    case CueKind::CrateLands: return named(table, "crate_lands");
    case CueKind::CratePickup:
        switch (cue.detail) {
        case HealthCrate: return named(table, "pickup_health");
        case InvisibilityCrate: return named(table, "pickup_invisibility");
        case InvincibilityCrate: return named(table, "pickup_invincibility");
        default: return named(table, "pickup_weapon");
        }
    case CueKind::ReloadClick: return named(table, "reload");
    case CueKind::MeleeSwing: return named(table, "swing");
    case CueKind::MeleeHit: return named(table, "melee_hit");
    }
    return -1;
}

void loadSoundFiles(SoundTable& table) {
    // Every sound of the game's own, so that none is first read in the middle of a fight.
    for (const SoundTrait& c : traits) soundIndex(table, c.name);
    // The names are entered before this test, so the table is filled even without audio; only the
    // handles are missing.
    if (!audioOpen()) return;
    static const float rates[4] = {1.0f, 0.95f, 1.05f, 1.1f};
    for (SoundFile& f : table.files) {
        // A sound that already has its handles is kept, so a repeated call loads only new sounds
        // and those that failed before.
        if (f.variants[0] >= 0) continue;
        std::string path = gamePath("sounds\\" + f.name + ".wav");
        // Opened at its end, so tellg gives the size. A file that cannot be opened passes this
        // test and is left to the audio door, whose error text is then printed.
        std::ifstream probe(path, std::ios::binary | std::ios::ate);
        if (probe && std::streamoff(probe.tellg()) > largestSoundFile) {
            std::fprintf(stderr, "%s: too large for a sound (over 16 MB); that sound stays silent\n", path.c_str());
            continue;
        }
        std::string error;
        int32_t sound = audioDoor.load(path, error);
        if (sound < 0) {
            std::fprintf(stderr, "%s: cannot be played (%s); that sound stays silent\n", path.c_str(), error.c_str());
            continue;
        }
        f.variants[0] = sound;
        for (int32_t k = 1; k < 4; ++k) {
            int32_t v = audioDoor.variant(sound, rates[k]);
            // A variant that cannot be made falls back to the plain sound, so once the first
            // handle is valid all four are.
            f.variants[k] = v >= 0 ? v : sound;
        }
    }
}

}  // namespace zerk
