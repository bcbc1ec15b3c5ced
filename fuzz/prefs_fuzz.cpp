// "Zerk prefs": any bytes are read without harm, and what the game then writes reads back
// to the same values.
#include <cstring>
#include <string>

#include "fuzz_folder.h"
#include "weapons/player.h"
#include "setup/settings.h"

using namespace zerk;

// What one read of the preferences left behind: the whole settings object and, per slot, the
// values worth comparing. Copies are held, because the second read overwrites the live ones.
struct Snapshot {
    GameSettings settings;
    struct Slot {
        uint8_t keys[sizeof(Player::keys)];
        int32_t aimSpeed, fromMelee, fromEmpty, character, ai, inPlay, team, taken, dealt;
    } slots[8];
};

static Snapshot take() {
    Snapshot s;
    s.settings = settings;
    for (int32_t i = 0; i < 8; ++i) {
        const Player& p = player(i);
        Snapshot::Slot& o = s.slots[i];
        std::memcpy(o.keys, p.keys, sizeof o.keys);
        o.aimSpeed = p.aimSpeed;
        o.fromMelee = p.worm.autoChangeFromMeleeAndPistol;
        o.fromEmpty = p.worm.autoChangeFromEmpty;
        o.character = p.worm.character;
        o.ai = p.aiControlled;
        o.inPlay = p.worm.inPlay;
        o.team = p.team;
        o.taken = p.damageTakenPercent;
        o.dealt = p.damageDealtPercent;
    }
    return s;
}

// Compares only part of a snapshot. In-play flag, team and the two damage percentages must match
// in eight slots, while keys, aim speed, weapon switching, character and computer control count
// for the first two alone: a difference in the keys of slot 5 passes.
static bool sameSaved(const Snapshot& a, const Snapshot& b) {
    for (int32_t i = 0; i < 8; ++i) {
        const Snapshot::Slot &x = a.slots[i], &y = b.slots[i];
        if (x.inPlay != y.inPlay || x.team != y.team || x.taken != y.taken || x.dealt != y.dealt) return false;
        if (i < 2 && (std::memcmp(x.keys, y.keys, sizeof x.keys) != 0 || x.aimSpeed != y.aimSpeed ||
                      x.fromMelee != y.fromMelee || x.fromEmpty != y.fromEmpty || x.character != y.character ||
                      x.ai != y.ai))
            return false;
    }
    const GameSettings &s = a.settings, &t = b.settings;
    return s.mapRegrowth == t.mapRegrowth && s.bloodLevel == t.bloodLevel && s.gravity == t.gravity &&
           s.gameSpeed == t.gameSpeed && s.maxWeapons == t.maxWeapons && s.dirtRecycling == t.dirtRecycling &&
           s.weaponRarity == t.weaponRarity && s.teamAttack == t.teamAttack &&
           s.reloadMapOnNewGame == t.reloadMapOnNewGame && s.gameType == t.gameType &&
           s.livesOrScoreLimit == t.livesOrScoreLimit && s.timeLimit == t.timeLimit &&
           s.damageScoreLimit == t.damageScoreLimit;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("prefs");
    // Must be the name each run writes its input to, or the reader would open another file than
    // the one under test.
    preferencesPath = "Zerk prefs";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("Zerk prefs", data, size);
    readPreferences();
    // Taken between the two reads. The raw input may hold anything, so the reference is what the
    // reader made of it, not the input itself.
    Snapshot read = take();
    writePreferences();
    readPreferences();
    // The trap aborts the process, which is how the fuzzer learns that this input failed.
    if (!sameSaved(read, take())) __builtin_trap();
    return 0;
}
