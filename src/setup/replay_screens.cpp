// The "Replays..." list and the screen that watches one: the match played again from its
// record, in the normal views with their HUDs, with pause, speed, steps and jumps.
#include <algorithm>
#include <cstring>

#include "match/match.h"
#include "match/replay_match.h"
#include "match/snapshots.h"
#include "match/world.h"
#include "setup/user_settings.h"
#include "setup/replays.h"
#include "setup/settings.h"
#include "setup/key_presses.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

namespace {

constexpr int32_t listState = 8, watchState = 9;
constexpr int32_t ticksPerSecond = 107;
const float speeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
const char* const speedNames[] = {"x0.25", "x0.5", "x1", "x2", "x4", "x8"};
constexpr int32_t normalSpeed = 2, speedCount = 6;

struct ListScreen {
    std::string folder;
    std::vector<ReplayListing> items;
    int32_t cursor = 0;
    std::string note;  // one line about the last action
    Presses keys;
} list;

struct WatchScreen {
    Replay replay;
    std::string title;
    int32_t speed = normalSpeed;
    bool paused = false;
    bool over = false;  // the match reached its end before the record did
    float carry = 0;
    int32_t follow[2] = {0, 1};
    uint8_t matchKeys[32] = {};  // the key state the match sees; the keyboard's is the viewer's
    // The user's own setup, back in place when watching ends.
    GameSettings userSettings;
    ReplaySlot userSlots[8];
    Presses keys;
} watch;

// Jumps land on snapshots. The watched match leaves one at its start; a second match, the
// scout, plays on ahead of it in each frame's spare time and leaves one every few seconds of
// match time, so that a jump anywhere it has been restores the snapshot at or before the
// target and plays at most those few seconds. A jump past the scout sends it there first.
// When the snapshots outgrow their budget, every other one goes and the spacing doubles:
// a match of any length keeps its snapshots within the budget.
constexpr int32_t firstSpacing = 3 * ticksPerSecond;
constexpr size_t snapshotBudget = size_t(256) << 20;
constexpr int32_t scoutTicksPerFrame = 24;  // about a tenth of a frame, three times x8
constexpr int32_t seekTicksPerFrame = 100;  // while the screen says "Seeking..."

struct Seeking {
    SnapshotStore store;
    World scout;
    bool scoutDone = false;
    int32_t spacing = firstSpacing;
    int32_t pending = -1;  // where a jump past the scout goes once the scout is there
} seeking;

int32_t length() { return int32_t(watch.replay.ticks.size()); }

// The match runs on its own key state, so the viewer's keys never reach it and its
// computer players' keys carry over from tick to tick as in the recording.
struct MatchKeys {
    uint8_t viewer[32];
    MatchKeys() {
        std::memcpy(viewer, KeyState, sizeof viewer);
        std::memcpy(KeyState, watch.matchKeys, sizeof viewer);
    }
    ~MatchKeys() {
        std::memcpy(watch.matchKeys, KeyState, sizeof viewer);
        std::memcpy(KeyState, viewer, sizeof viewer);
        GameState = watchState;
    }
};

// The watched match's start, kept as the first snapshot and as the scout's start.
void restartWatch() {
    std::memset(watch.matchKeys, 0, sizeof watch.matchKeys);
    MatchKeys k;
    startReplayMatch(programWorld, watch.replay.start, userSettings.safeSpawns, userSettings.computerSkill);
    watch.over = false;
    clearSnapshots(seeking.store);
    seeking.spacing = firstSpacing;
    seeking.pending = -1;
    World held;
    swapWorld(held);
    keepSnapshot(seeking.store, held);
    seeking.scout = held;
    swapWorld(held);
    seeking.scoutDone = GameState != ScreenMatch || length() == 0;
}

void tickWatch() {
    if (watch.over || matchTick >= length()) return;
    MatchKeys k;
    GameState = ScreenMatch;
    applyHandOvers(programWorld.fight.players, watch.replay.start.handOvers, matchTick + 1);
    stepReplayTick(programWorld, watch.replay.ticks[size_t(matchTick)]);
    if (GameState != ScreenMatch) watch.over = true;
}

int32_t scouted() { return seeking.scout.matchTick; }

// One tick of the scout, in its own World: the watched match, its keys, its screen and its
// picture on the card stay as they are (the scout's dug cells never reach the texture).
void scoutTick() {
    World& scout = seeking.scout;
    if (seeking.scoutDone) return;
    if (scout.matchTick >= length() || scout.gameState != ScreenMatch) {
        seeking.scoutDone = true;
        return;
    }
    swapWorld(scout);
    uint32_t shown = levelTextureName;
    levelTextureName = 0;
    applyHandOvers(programWorld.fight.players, watch.replay.start.handOvers, matchTick + 1);
    stepReplayTick(programWorld, watch.replay.ticks[size_t(matchTick)]);
    levelTextureName = shown;
    swapWorld(scout);
    scout.soundCues.clear();  // heard when the watched match gets there
    if (scout.gameState != ScreenMatch) seeking.scoutDone = true;

    if (scout.matchTick % seeking.spacing != 0) return;
    keepSnapshot(seeking.store, scout);
    if (snapshotBytes(seeking.store) <= snapshotBudget) return;
    seeking.spacing *= 2;
    thinSnapshots(seeking.store, seeking.spacing);
}

void scoutFor(int32_t ticks) {
    for (int32_t n = 0; n < ticks && !seeking.scoutDone; ++n) scoutTick();
    freeDropped(seeking.store, 4);
}

// The watched match becomes the snapshot: its level memory, its view and its picture's
// texture name stay, the texels are sent to the card anew.
void restoreWatched(int32_t index) {
    {
        MatchKeys k;
        World held;
        swapWorld(held);
        restoreSnapshot(seeking.store, index, held);
        swapWorld(held);
    }
    uploadWholeLevel(boundLevel);
    watch.over = false;
}

// Restores the nearest snapshot at or before the target, unless the match is nearer, and
// plays on to it; the scout gets there first.
void seekTo(int32_t target) {
    target = std::clamp(target, 0, length());
    while (!seeking.scoutDone && scouted() < target) scoutTick();
    int32_t i = snapshotAtOrBefore(seeking.store, target);
    if (i >= 0 && (target < matchTick || seeking.store.snapshots[size_t(i)]->tick > matchTick)) restoreWatched(i);
    while (matchTick < target && !watch.over) tickWatch();
    watch.carry = 0;
    seeking.pending = -1;
}

// A jump from the keys: at once where the scout has been, else once the scout is there,
// a frame's worth of its ticks at a time.
void jumpTo(int32_t target) {
    target = std::clamp(target, 0, length());
    if (seeking.scoutDone || target <= scouted()) seekTo(target);
    else seeking.pending = target;
}

void keepUserSetup() {
    watch.userSettings = settings;
    for (int32_t i = 0; i < 8; ++i) {
        const Player& p = player(i);
        ReplaySlot& s = watch.userSlots[i];
        s.inPlay = p.worm.inPlay, s.team = p.team, s.damageTakenPercent = p.damageTakenPercent;
        s.damageDealtPercent = p.damageDealtPercent, s.character = p.worm.character;
        s.aiControlled = p.aiControlled, s.aimSpeed = p.aimSpeed;
        s.autoChangeFromMeleeAndPistol = p.worm.autoChangeFromMeleeAndPistol;
        s.autoChangeFromEmpty = p.worm.autoChangeFromEmpty;
        std::memcpy(s.keys, p.keys, sizeof s.keys);
    }
}

void restoreUserSetup() {
    bool fullscreen = settings.fullscreen;
    settings = watch.userSettings;
    settings.fullscreen = fullscreen;
    for (int32_t i = 0; i < 8; ++i) {
        Player& p = player(i);
        const ReplaySlot& s = watch.userSlots[i];
        p.worm.inPlay = s.inPlay, p.team = s.team, p.damageTakenPercent = s.damageTakenPercent;
        p.damageDealtPercent = s.damageDealtPercent, p.worm.character = s.character;
        p.aiControlled = s.aiControlled, p.aimSpeed = s.aimSpeed;
        p.worm.autoChangeFromMeleeAndPistol = s.autoChangeFromMeleeAndPistol;
        p.worm.autoChangeFromEmpty = s.autoChangeFromEmpty;
        std::memcpy(p.keys, s.keys, sizeof p.keys);
    }
    // The match on screen is the replay's: there is nothing to resume.
    matchRunning = false;
    settings.resumable = false;
    clearAllKeys();
}

void refreshList() {
    std::string keep = list.cursor < int32_t(list.items.size()) ? list.items[size_t(list.cursor)].file : "";
    list.items = listReplays(list.folder);
    list.cursor = 0;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].file == keep) list.cursor = int32_t(i);
}

}  // namespace

void beginWatching(Replay replay) {
    watch.replay = std::move(replay);
    watch.over = false;
    watch.carry = 0;
    GameState = watchState;
    restartWatch();
}
void seekWatched(int32_t tick) { seekTo(tick); }
void stepWatched() { tickWatch(); }
void scoutWatched(int32_t ticks) { scoutFor(ticks); }
int32_t watchScouted() { return scouted(); }
const SnapshotStore& watchSnapshots() { return seeking.store; }
bool watchedMatchOver() { return watch.over || matchTick >= length(); }

namespace {

void startWatching(const ReplayListing& item) {
    Replay r;
    ReplayReading reading = readReplayFile(list.folder + "/" + item.file, r);
    if (!reading.usable) {
        list.note = item.file + ": " + item.problem;
        return;
    }
    std::string mismatch = dataMismatch(r.start);
    // The game folder's data differ: the match may go otherwise than it went. It is shown
    // anyway, saying so, as the simulator does with --force.
    list.note = mismatch.empty() ? "" : item.file + ": " + mismatch + "; it may play out differently";
    keepUserSetup();
    // The match of the menu gives way to the replay's: its recording is complete.
    recordMatchLeft();
    matchRecording.active = false;
    watch.title = item.date + "  " + item.map + "  " + item.gameType;
    watch.speed = normalSpeed;
    watch.paused = false;
    watch.follow[0] = 0;
    watch.follow[1] = 1;
    beginWatching(std::move(r));
    watch.keys.arm();
}

void text(float x, float y, const std::string& s) {
    setPen(x, y);
    drawText(s);
}

std::string clipped(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(0, n - 2) + ".."; }

// The next player in play after slot, for a view to follow.
int32_t nextFollowed(int32_t slot) {
    for (int32_t step = 1; step <= 8; ++step) {
        int32_t s = (slot + step) % 8;
        if (s < 2 || player(s).worm.inPlay) return s;
    }
    return slot;
}

}  // namespace

void openReplayList() {
    list.folder = replayFolder();
    list.note.clear();
    refreshList();
    list.keys.arm();
    GameState = listState;
}

void stepReplayList() {
    Presses& k = list.keys;
    int32_t n = int32_t(list.items.size());
    if (k.pressed(KeyEscape)) {
        GameState = 4;
        setupEscapeArmed = false;
        setupReturnArmed = false;
        return;
    }
    if (k.pressed(KeyUp) && n > 0) list.cursor = (list.cursor + n - 1) % n;
    if (k.pressed(KeyDown) && n > 0) list.cursor = (list.cursor + 1) % n;
    if (k.pressed(KeyPageUp)) list.cursor = std::max(0, list.cursor - 20);
    if (k.pressed(KeyPageDown) && n > 0) list.cursor = std::min(n - 1, list.cursor + 20);
    if (n == 0) return;
    ReplayListing& item = list.items[size_t(list.cursor)];
    if (k.pressed('K')) {
        if (!toggleKeep(list.folder, item)) list.note = item.file + " could not be renamed";
        else list.note = item.kept ? "Kept: never removed to make room." : "No longer kept.";
    }
    if (k.pressed(KeyReturn)) startWatching(item);
}

void drawReplayList() {
    bindTexture(whiteTexture);
    textRenderer.textScale = 1;
    white();
    text(40, 720, "Replays");
    colour(0.7f, 0.7f, 0.7f, 1);
    text(40, 690, "Date");
    text(260, 690, "Map");
    text(400, 690, "Game type");
    text(640, 690, "Players");
    text(740, 690, "Length");
    text(840, 690, "Winner");
    int32_t n = int32_t(list.items.size());
    if (n == 0) {
        white();
        text(40, 650, "No replays yet. Every match started with New Game is recorded here.");
    }
    const int32_t rows = 26;
    int32_t first = std::clamp(list.cursor - rows / 2, 0, std::max(0, n - rows));
    for (int32_t i = first; i < n && i < first + rows; ++i) {
        const ReplayListing& r = list.items[size_t(i)];
        float y = float(660 - 22 * (i - first));
        if (i == list.cursor) {
            colour(1, 1, 1, 0.15f);
            filledQuad(20, y - 4, 1004, y + 17);
        }
        white();
        if (i == list.cursor) text(22, y, ">");
        if (r.kept) text(30, y, "*");
        if (!r.usable) {
            colour(1, 0.5f, 0.4f, 1);
            text(40, y, clipped(r.file, 30) + "  " + clipped(r.problem, 50));
            continue;
        }
        text(40, y, r.date.substr(0, 16));
        text(260, y, clipped(r.map, 11));
        text(400, y, clipped(r.gameType, 18));
        text(640, y, intToText(r.players));
        text(740, y, replayLengthText(r.ticks));
        if (!r.problem.empty()) colour(1, 0.8f, 0.4f, 1);
        text(840, y, clipped(r.winner, 13));
    }
    white();
    if (!list.note.empty()) text(40, 62, clipped(list.note, 80));
    colour(0.7f, 0.7f, 0.7f, 1);
    text(40, 36, "Return: watch    K: keep or let go    Escape: back to the menu");
    text(40, 14, "* kept: the newest 100 others stay, older ones make room");
}

void stepReplayWatch() {
    Presses& k = watch.keys;
    if (k.pressed(KeyEscape)) {
        restoreUserSetup();
        clearSnapshots(seeking.store);
        seeking.scout = World();
        seeking.pending = -1;
        GameState = listState;
        list.keys.arm();
        return;
    }
    // Keys that jump count from where a jump under way goes.
    int32_t at = seeking.pending >= 0 ? seeking.pending : matchTick;
    if (k.pressed(KeySpace)) watch.paused = !watch.paused;
    if (k.pressed(KeyUp)) watch.speed = std::min(watch.speed + 1, speedCount - 1);
    if (k.pressed(KeyDown)) watch.speed = std::max(watch.speed - 1, 0);
    if (k.pressed('S')) {
        watch.paused = true;
        tickWatch();
    }
    if (k.pressed(KeyLeft)) jumpTo(at - 10 * ticksPerSecond);
    if (k.pressed(KeyRight)) jumpTo(at + 10 * ticksPerSecond);
    if (k.pressed(KeyHome)) jumpTo(0);
    if (k.pressed(KeyEnd)) jumpTo(length());
    for (int32_t d = 0; d <= 9; ++d)
        if (k.pressed(uint8_t('0' + d))) jumpTo(int32_t(int64_t(length()) * d / 10));
    if (k.pressed('Z')) watch.follow[0] = nextFollowed(watch.follow[0]);
    if (k.pressed('X')) watch.follow[1] = nextFollowed(watch.follow[1]);

    if (seeking.pending >= 0) {
        scoutFor(seekTicksPerFrame);
        if (seeking.scoutDone || scouted() >= seeking.pending) seekTo(seeking.pending);
        return;
    }
    if (!watch.paused) {
        watch.carry += speeds[watch.speed];
        while (watch.carry >= 1.0f) {
            watch.carry -= 1.0f;
            tickWatch();
        }
        if (watch.over || matchTick >= length()) watch.paused = true;
    }
    scoutFor(scoutTicksPerFrame);
}

// The view follows another player by lending it the human's place on the screen.
static void drawFollowed(int32_t view) {
    Player& shown = player(watch.follow[view]);
    Worm& w = shown.worm;
    const Worm& seat = player(view).worm;
    const int32_t place[5] = {w.viewTop, w.viewBottom, w.viewLeft, w.viewRight, w.index};
    w.viewTop = seat.viewTop, w.viewBottom = seat.viewBottom;
    w.viewLeft = seat.viewLeft, w.viewRight = seat.viewRight;
    w.index = view;
    updateCamera(programWorld, w);
    drawPlayerView(programWorld, shown);
    w.viewTop = place[0], w.viewBottom = place[1], w.viewLeft = place[2], w.viewRight = place[3];
    w.index = place[4];
}

void drawReplayWatch() {
    glEnable(GL_BLEND);
    shakeForNewExplosions(programWorld);
    drawFollowed(0);
    glFlush();
    drawFollowed(1);

    // The bar over the top of the views: where the match stands, and the keys.
    bindTexture(whiteTexture);
    textRenderer.textScale = 1;
    colour(0, 0, 0, 0.7f);
    filledQuad(0, 700, 1024, 768);
    float left = 20, right = 1004;
    float at = length() > 0 ? float(matchTick) / float(length()) : 0.0f;
    colour(0.35f, 0.35f, 0.35f, 1);
    filledQuad(left, 744, right, 752);
    // Lighter as far as the scout has been: a jump there is at once.
    float ahead = length() > 0 ? float(std::min(scouted(), length())) / float(length()) : 0.0f;
    colour(0.55f, 0.55f, 0.55f, 1);
    filledQuad(left, 744, left + (right - left) * ahead, 752);
    colour(0.9f, 0.75f, 0.2f, 1);
    filledQuad(left, 744, left + (right - left) * at, 752);
    for (int32_t d = 1; d < 10; ++d) {
        float x = left + (right - left) * float(d) / 10.0f;
        colour(0, 0, 0, 0.6f);
        filledQuad(x - 1, 744, x + 1, 752);
    }
    white();
    std::string state = watch.over || matchTick >= length() ? "End" : (watch.paused ? "Paused" : speedNames[watch.speed]);
    if (seeking.pending >= 0)
        state = "Seeking " + replayLengthText(seeking.pending) + "... (" + replayLengthText(scouted()) + ")";
    text(20, 722, replayLengthText(matchTick) + " / " + replayLengthText(length()) + "   " + state);
    text(300, 722, clipped(watch.title, 52));
    colour(0.75f, 0.75f, 0.75f, 1);
    text(20, 704, "Space pause  S step  Left/Right 10 s  0-9 jump  Up/Down speed  Z/X views follow  Esc list");
    white();
    text(20, 754, "Left view: player " + intToText(watch.follow[0] + 1));
    text(820, 754, "Right view: player " + intToText(watch.follow[1] + 1));
}

}  // namespace zerk
