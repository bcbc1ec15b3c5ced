// What the match makes heard. The tick appends a cue where something happens; the frame
// takes them all and plays them. The match never reads the list back, and appending draws
// no random number and changes nothing the match computes, so a match sounds however the
// player likes and plays the same either way.
#pragma once
#include <cstdint>
#include <vector>

namespace zerk {

enum class CueKind : uint8_t {
    Shot,          // detail: the weapon's list index
    Explosion,     // detail: weapon; stage: 1 for the first stage; size: the blast's size (0: a plain impact)
    Bounce,        // detail: weapon; size: the speed of the rebound
    RopeShot,
    RopeCatch,
    RopeRelease,
    Dig,
    Splash,        // detail: 0 water, 1 liquid
    LavaHiss,
    WormHurt,      // detail: the worm; size: the health lost this tick
    WormDies,      // detail: the worm
    WormReturns,   // detail: the worm
    CrateLands,    // size: the speed of the landing
    CratePickup,   // detail: one of the CrateKind values below
    ReloadClick,   // detail: weapon
    MeleeSwing,    // detail: the worm
    MeleeHit,      // detail: the worm that was hit
};

enum CrateKind : int32_t { WeaponCrate = 0, HealthCrate = 1, InvisibilityCrate = 2, InvincibilityCrate = 3 };

struct SoundCue {
    CueKind kind;
    float x, y;  // level coordinates, y upwards
    int32_t detail;
    int32_t stage;
    float size;
};

// A tick of a busy fight makes a few dozen cues; with nobody taking them (the headless
// runner) the list stops growing here and further cues are lost.
constexpr int32_t maxPendingCues = 2048;

void addSoundCue(CueKind kind, float x, float y, int32_t detail = 0, int32_t stage = 0, float size = 0.0f);
// Moves every pending cue into out (which is cleared first) and empties the list.
void takeSoundCues(std::vector<SoundCue>& out);
void clearSoundCues();
// Exchanges the pending cues with a list of the caller's: a match stepped apart from the
// program's own keeps the cues it makes to itself.
void swapSoundCues(std::vector<SoundCue>& other);

}  // namespace zerk
