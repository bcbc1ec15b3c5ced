// The frame's sound step: the match's cues placed in the two views, and the screens'
// own sounds, found by watching what the menus show change.
#include <algorithm>
#include <cstring>

#include "match/match.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/main_loop.h"
#include "shell/textures.h"
#include "sound/audio_door.h"
#include "sound/sound.h"
#include "view/view.h"

namespace zerk {

AudioDoor audioDoor;

namespace {

std::vector<SoundCue> cues;
ChannelUse channels[mixerChannels];
int32_t frame = 0;
bool wasHeard = true;
uint32_t variationState = 0x9e3779b9u;

// The last starts of each sound, so that a burst of the same cue at one place (a worm
// digging, a held trigger) is heard once, while the same sound elsewhere still plays.
struct LastStart {
    int32_t frame = -1000;
    float x = 0, y = 0;
};
constexpr int32_t rememberedStarts = 8;
struct RecentStarts {
    LastStart starts[rememberedStarts];
    int32_t next = 0;
};
std::vector<RecentStarts> lastStarts;

// Every sound at full volume would leave no room for the next: the mix adds them up.
constexpr float mixHeadroom = 0.6f;

// A place two sounds count as "the same place" within.
constexpr float samePlace = 48.0f;

void play(int32_t file, float left, float right, bool vary) {
    if (file < 0 || size_t(file) >= soundTable.files.size()) return;
    const SoundFile& f = soundTable.files[size_t(file)];
    if (f.variants[0] < 0) return;
    bool playing[mixerChannels];
    for (int32_t c = 0; c < mixerChannels; ++c) playing[c] = audioDoor.playing(c);
    int32_t channel = chooseChannel(channels, playing, mixerChannels, f.priority);
    if (channel < 0) return;

    int32_t variant = vary ? int32_t(soundRandom() % 4) : 0;
    float gain = mixHeadroom * f.gain * float(userSettings.soundVolume) / 100.0f;
    if (vary) gain *= 0.85f + 0.15f * float(soundRandom() % 1000) / 1000.0f;
    channels[channel] = ChannelUse{file, f.priority, frame};
    audioDoor.play(channel, f.variants[variant], left * gain, right * gain);
}

struct Wanted {
    int32_t file;
    Hearing hearing;
};

// Whether the cue is heard at all, and how; false for a silent or repeated sound.
bool hearCue(const SoundCue& cue, Wanted& out) {
    int32_t file = soundForCue(soundTable, cue);
    if (file < 0) return false;
    if (lastStarts.size() < soundTable.files.size()) lastStarts.resize(soundTable.files.size());
    RecentStarts& recent = lastStarts[size_t(file)];
    const SoundFile& f = soundTable.files[size_t(file)];
    for (const LastStart& last : recent.starts) {
        float dx = cue.x - last.x, dy = cue.y - last.y;
        if (frame - last.frame < f.gapFrames && dx * dx + dy * dy < samePlace * samePlace) return false;
    }

    Hearing h = hearAt(cue.x, cue.y, player(0).worm, player(1).worm);
    if (h.left < 0.01f && h.right < 0.01f) return false;
    recent.starts[recent.next] = LastStart{frame, cue.x, cue.y};
    recent.next = (recent.next + 1) % rememberedStarts;
    out = Wanted{file, h};
    return true;
}

void playCues() {
    std::vector<Wanted> wanted;
    for (const SoundCue& cue : cues) {
        Wanted w;
        if (hearCue(cue, w)) wanted.push_back(w);
    }
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
        return soundTable.files[size_t(a.file)].priority > soundTable.files[size_t(b.file)].priority;
    });
    for (size_t i = 0; i < wanted.size() && int32_t(i) < maxNewSoundsPerFrame; ++i)
        play(wanted[i].file, wanted[i].hearing.left, wanted[i].hearing.right, true);
}

// --- the screens ---
struct ScreenLook {
    int32_t state = -1;
    int32_t cursor = 0, column = 0, row = 0, boardColumn = 0;
    bool waiting = false;
    uint32_t values = 0;  // a fingerprint of every value a menu line changes
};
ScreenLook lastLook;

uint32_t mixIn(uint32_t h, int32_t v) { return (h ^ uint32_t(v)) * 16777619u; }

ScreenLook lookAtScreens() {
    ScreenLook s;
    s.state = GameState;
    s.cursor = setupCursor;
    s.column = setupColumn;
    s.row = scoreBoardRow;
    s.boardColumn = scoreBoardColumn;
    s.waiting = waitingForKey;
    uint32_t h = 2166136261u;
    const int32_t fields[] = {settings.gravity, settings.mapRegrowth, settings.bloodLevel, settings.gameSpeed,
                              settings.maxWeapons, settings.dirtRecycling, settings.weaponRarity, settings.teamAttack,
                              settings.reloadMapOnNewGame, settings.gameType, settings.timeLimit,
                              settings.livesOrScoreLimit, settings.damageScoreLimit, userSettings.soundVolume,
                              int32_t(userSettings.soundEffects), int32_t(matchRunning)};
    for (int32_t v : fields) h = mixIn(h, v);
    for (int32_t i = 0; i < boundFight.players.size(); ++i) {
        const Player& p = boundFight.players.at(i);
        const int32_t options[] = {p.aiControlled, p.aimSpeed, p.worm.autoChangeFromMeleeAndPistol,
                                   p.worm.autoChangeFromEmpty, p.worm.character, p.team, p.damageTakenPercent,
                                   p.damageDealtPercent, p.worm.inPlay};
        for (int32_t v : options) h = mixIn(h, v);
        for (uint8_t k : p.keys) h = mixIn(h, k);
    }
    s.values = h;
    return s;
}

bool isMenu(int32_t state) { return state == 4 || state == 5 || state == 7; }

// Which screen sound the change from one look to the next makes ("" for none).
const char* screenSound(const ScreenLook& was, const ScreenLook& now) {
    if (was.state < 0) return "";
    if (now.state == 6 && was.state != 6) return matchTick <= 1 ? "match_start" : "menu_choose";
    if (was.state == 6 && now.state == 7) return "match_end";
    if (was.state != now.state) return isMenu(was.state) && isMenu(now.state) ? "menu_choose" : "";
    if (!isMenu(now.state)) return "";
    if (now.values != was.values || (now.waiting && !was.waiting)) return "menu_choose";
    if (now.state == 4 && (now.cursor != was.cursor || now.column != was.column)) return "menu_move";
    if (now.state == 5 && (now.row != was.row || now.boardColumn != was.boardColumn)) return "menu_move";
    return "";
}

}  // namespace

uint32_t soundRandom() {
    variationState ^= variationState << 13;
    variationState ^= variationState >> 17;
    variationState ^= variationState << 5;
    return variationState;
}

void startSound() {
    clearSoundCues();  // what happened before there was sound is not heard
    lastLook = ScreenLook();
    lastStarts.clear();
    for (ChannelUse& c : channels) c = ChannelUse();
    soundTable = SoundTable();
    readSoundList(soundTable, gamePath("weapons\\sounds.txt"));
    loadSoundFiles(soundTable);
}

void soundFrame() {
    frame += 1;
    takeSoundCues(cues);
    ScreenLook now = lookAtScreens();
    const char* screen = screenSound(lastLook, now);
    lastLook = now;
    if (!audioOpen()) return;
    bool heard = userSettings.soundEffects && userSettings.soundVolume > 0;
    // Turned off in the menu: what still rings stops with it.
    if (!heard && wasHeard) audioDoor.stopAll();
    wasHeard = heard;
    if (!heard) return;

    if (screen[0] != '\0') play(soundIndex(soundTable, screen), 0.8f, 0.8f, false);
    // The fight behind the setup menu is seen, not heard.
    if (GameState != 6 || !matchStarted) return;
    playCues();
}

}  // namespace zerk
