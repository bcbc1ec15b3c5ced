// What the players hear: the sounds of the game folder and which cue plays which, where a
// sound is heard in the two views, which sound gives way when the channels run out, and
// the frame's step that turns the match's cues and the screens' changes into sounds.
// Above the match and the views: it reads their cues and cameras and changes neither.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/bounded_array.h"
#include "shell/sound_cues.h"

namespace zerk {

struct World;

struct Worm;

// --- the sounds and which cue plays which ---
// One sound of the game folder: sounds/<name>.wav and its pitch variants.
struct SoundFile {
    std::string name;
    int32_t variants[4] = {-1, -1, -1, -1};  // mixer handles; -1: silent
    int32_t priority = 2;  // which gives way: the lower, when the channels run out
    int32_t gapFrames = 3; // the same sound at the same place starts again no sooner
    float gain = 0.6f;
};

struct SoundTable {
    std::vector<SoundFile> files;
    // By weapon list index: the shot, and each stage's explosion (-1: by the size rule, -2: none).
    std::vector<int32_t> shots;
    std::vector<std::vector<int32_t>> stages;
};

extern SoundTable soundTable;

// The sound of that name in the table, added when it is new; -1 for "none".
int32_t soundIndex(SoundTable& table, const std::string& name);
// Reads "weapons/sounds.txt" against the weapon list: "weapon sound" and "weapon<stage>
// sound" lines. A line that cannot be used is said on standard error (file and line) and
// skipped; a missing list leaves every weapon to the rules of soundForShot and soundForBlast.
void readSoundList(SoundTable& table, const std::string& path);
// The rules: a listed sound, else "thrown" for a weapon that is charged, "pistol" otherwise.
int32_t soundForShot(SoundTable& table, int32_t weapon);
// A listed stage sound, else by the blast's size: "impact" for none, then small, medium, large.
int32_t soundForBlast(SoundTable& table, int32_t weapon, int32_t stage, float size);
// Which sound a cue of the match plays (-1: none).
int32_t soundForCue(SoundTable& table, const SoundCue& cue);

// Loads every sound of the table through the audio door, with its variants. A file that
// cannot be played is said on standard error, naming it, and that sound stays silent.
void loadSoundFiles(SoundTable& table);

// --- where a sound is heard ---
struct Hearing {
    float left = 0, right = 0;  // 0 .. 1 in each ear
};
// A sound at (x, y) of the level as the two views hear it: full and panned to its place
// in a view that shows it, fainter the further it lies outside, silent beyond earshot.
Hearing hearAt(float x, float y, const Worm& leftView, const Worm& rightView);
constexpr float earshot = 640.0f;  // level cells outside a view beyond which it hears nothing

// --- channels ---
struct ChannelUse {
    int32_t file = -1;
    int32_t priority = 0;
    int32_t startedFrame = 0;
};
// The channel a new sound of that priority takes: a free one, else the one playing the
// least important sound (the oldest among equals) when that is no more important than
// the new one; -1 when the new sound gives way itself.
int32_t chooseChannel(const ChannelUse* channels, const bool* playing, int32_t count, int32_t priority);

// --- the frame ---
// A busy tick makes dozens of cues; the most important this many start, the rest are lost
// (they would be lost in the noise anyway).
constexpr int32_t maxNewSoundsPerFrame = 6;
// Opens the sound of the game folder when the audio door is open (after startAudio).
void startSound();
// Once a frame after the step: plays the match's cues in a running match (and drops them
// otherwise) and the menus' and the match's own sounds.
void soundFrame(const World& world);
// The generator of pitch and gain variations: the sound system's own, never the match's.
uint32_t soundRandom();

}  // namespace zerk
