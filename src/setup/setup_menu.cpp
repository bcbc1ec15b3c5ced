#include <cstdlib>

#include "match/match.h"
#include "match/world.h"
#include "setup/map_choice.h"
#include "setup/net_game.h"
#include "setup/replays.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

int32_t setupColumn = 0;
bool waitingForKey = false;
bool setupReturnArmed = true;
int32_t arrowRepeatTicks = 10;
bool askingToQuit = false;

static void exitProgram(int32_t code) { std::exit(code); }
void (*quitProgram)(int32_t exitCode) = exitProgram;

static bool resumeLineExists() { return mapLoaded && settings.resumable; }

// "Network game...", "Replays..." and the two sound lines come last, after the match's own
// lines, and stand in the right-hand column above the map's picture.
int32_t setupLineCount() { return (resumeLineExists() ? setupResumeLine + 1 : setupResumeLine) + 4; }
static int32_t networkLine() { return setupLineCount() - 4; }
static int32_t replaysLine() { return setupLineCount() - 3; }
static int32_t soundVolumeLine() { return setupLineCount() - 2; }
static int32_t soundEffectsLine() { return setupLineCount() - 1; }
static bool isSoundLine(int32_t line) { return line == soundVolumeLine() || line == soundEffectsLine(); }
static bool isRightColumnLine(int32_t line) {
    return isSoundLine(line) || line == replaysLine() || line == networkLine();
}
static float soundLineY(int32_t line) { return line == soundVolumeLine() ? 260.0f : 240.0f; }
static float rightColumnY(int32_t line) {
    return line == networkLine() ? 300.0f : line == replaysLine() ? 280.0f : soundLineY(line);
}

// Return steps the volume up by tens and round to silence; Left and Right step it either way.
static void stepSoundVolume(int32_t step, bool wrap) {
    int32_t v = userSettings.soundVolume + step;
    if (wrap && v > 100) v = 0;
    userSettings.soundVolume = v < 0 ? 0 : (v > 100 ? 100 : v);
    writeUserSettings();
}

static void toggleSoundEffects() {
    userSettings.soundEffects = !userSettings.soundEffects;
    writeUserSettings();
}

// A match the players started and can still resume is not thrown away by one Escape.
static bool quitNeedsAsking() { return matchStarted && resumeLineExists(); }

// "Quit Zerk?": Return quits, Escape goes back to the menu; each must be pressed afresh,
// so the Escape that asked does not answer.
static void answerQuitQuestion() {
    if (!isKeyDown(KeyEscape)) setupEscapeArmed = true;
    if (!isKeyDown(KeyReturn)) setupReturnArmed = true;
    if (isKeyDown(KeyReturn) && setupReturnArmed) {
        askingToQuit = false;
        quitProgram(1);
    } else if (isKeyDown(KeyEscape) && setupEscapeArmed) {
        askingToQuit = false;
        setupEscapeArmed = false;
    }
}

// Any value but 0 becomes 0, since the preferences file may hold other numbers than 0 and 1.
static int32_t toggled(int32_t v) { return v == 0 ? 1 : 0; }

// Waiting for the key to bind: Escape cancels, Return and the computer players' codes
// cannot be bound, and with several keys held the highest code wins.
static void bindPressedKey() {
    if (isKeyDown(KeyEscape)) {
        waitingForKey = false;
        // The Escape that cancelled must be released before another one can quit.
        setupEscapeArmed = false;
        return;
    }
    // The cursor is the index into the ten keys, so other lines must not get through.
    if (setupCursor < 0 || setupCursor > 9) return;
    // There is no break after a hit: with 65 and 70 held, the key is set to 65 and then to 70.
    // Code 255 stays out because the preferences file uses it as a marker before the second
    // human's keys.
    for (int32_t code = 11; code <= 254; ++code) {
        if (code == KeyReturn || !isKeyDown(uint8_t(code))) continue;
        player(setupColumn).keys[setupCursor] = uint8_t(code);
        waitingForKey = false;
    }
}

// Returns true when the line handed over to another screen and the step ends.
static bool changeLine(int32_t line) {
    Player& p = player(setupColumn);
    switch (line) {
        case 10: p.worm.autoChangeFromMeleeAndPistol = toggled(p.worm.autoChangeFromMeleeAndPistol); break;
        case 11: p.worm.autoChangeFromEmpty = toggled(p.worm.autoChangeFromEmpty); break;
        case 12:
            // In 64 bits: the number may come from the preferences as the largest there is.
            if (characters.size() > 0)
                p.worm.character = int32_t((int64_t(p.worm.character) + 1) % characters.size());
            break;
        case 13: p.aiControlled = toggled(p.aiControlled); break;
        case 14: p.aimSpeed = nextAimSpeed(p.aimSpeed); break;
        case 15:
            if (!matchRunning) {
                GameState = 5;
            } else {
                // The paused match's scores are the results screen, which leaves on the
                // release of Return: wait for it here so the press does not go through.
                GameState = 7;
                while (isKeyDown(KeyReturn) && platformServices.pumpOneMessage) pumpOneMessage();
            }
            return true;
        case 16: settings.reloadMapOnNewGame = nextReloadMap(settings.reloadMapOnNewGame); break;
        case 17: settings.weaponRarity = nextWeaponRarity(settings.weaponRarity); break;
        case 18: settings.dirtRecycling = nextDirtRecycling(settings.dirtRecycling); break;
        case 19:
            settings.maxWeapons = nextMaxWeapons(settings.maxWeapons);
            for (int32_t i = 0; i < boundFight.players.size(); ++i) boundFight.players.at(i).throwCharge = 0;
            break;
        case 20: settings.gameSpeed = nextGameSpeed(settings.gameSpeed); break;
        case 21: settings.mapRegrowth = nextMapRegrowth(settings.mapRegrowth); break;
        case 22: settings.bloodLevel = nextBloodLevel(settings.bloodLevel); break;
        case 23: settings.gravity = nextGravity(settings.gravity); break;
        case setupMapLine:
            userSettings.map = nextMapList(userSettings.map);
            if (userSettings.map == defaultMapList) userSettings.map.clear();
            writeUserSettings();
            break;
    }
    return false;
}

static void moveCursor() {
    bool up = isKeyDown(KeyUp), down = isKeyDown(KeyDown);
    bool left = isKeyDown(KeyLeft), right = isKeyDown(KeyRight);
    arrowRepeatTicks += 1;
    if (arrowRepeatTicks < 8) return;
    int32_t n = setupLineCount();
    if (up) setupCursor -= 1;
    if (down) setupCursor += 1;
    setupCursor = (setupCursor + n) % n;
    if ((left || right) && setupCursor == soundVolumeLine())
        stepSoundVolume(right ? 10 : -10, false);
    else if (left || right)
        setupColumn = 1 - setupColumn;
    if (up || down || left || right) arrowRepeatTicks = 0;
}

void setupMenuStep() {
    if (askingToQuit) {
        answerQuitQuestion();
        return;
    }
    // Escape quits only when it was seen up since the menu came; while a key is awaited
    // it cancels the binding instead.
    if (isKeyDown(KeyEscape) && setupEscapeArmed && !waitingForKey) {
        if (quitNeedsAsking()) {
            askingToQuit = true;
            setupEscapeArmed = false;
            setupReturnArmed = !isKeyDown(KeyReturn);
        } else {
            quitProgram(1);
        }
        return;
    }
    if (!isKeyDown(KeyEscape)) setupEscapeArmed = true;

    if (waitingForKey) {
        bindPressedKey();
    } else {
        if (isKeyDown(KeyReturn)) {
            if (setupCursor < 10) waitingForKey = true;
            if (setupReturnArmed && setupCursor >= 10 && setupCursor <= setupMapLine) {
                setupReturnArmed = false;
                if (changeLine(setupCursor)) return;
            }
            if (setupCursor == setupNewGameLine && setupReturnArmed) {
                if (matchRunning) {
                    // "End Current Game" keeps the match: "Resume Game" continues it.
                    matchRunning = false;
                    setupReturnArmed = false;
                } else {
                    // A match of this machine has its two humans alone, whatever a
                    // network match or its replay left.
                    humanSlots = localHumanSlots;
                    recordNewGame();
                    newGame(programWorld, userSettings.safeSpawns, userSettings.computerSkill);
                    // Another map than the one in the level is read whatever the reload
                    // setting says.
                    if (GameState == 6 && !loadedMapList.empty() && chosenMapList() != loadedMapList) GameState = 3;
                }
            }
            if (setupCursor == setupResumeLine && resumeLineExists()) {
                matchRunning = true;
                GameState = 6;
            }
            if (setupReturnArmed && setupCursor == soundVolumeLine()) {
                setupReturnArmed = false;
                stepSoundVolume(10, true);
            }
            if (setupCursor == networkLine() && setupReturnArmed) {
                setupReturnArmed = false;
                openNetworkScreen();
                return;
            }
            if (setupCursor == replaysLine() && setupReturnArmed) {
                setupReturnArmed = false;
                openReplayList();
                return;
            }
            if (setupReturnArmed && setupCursor == soundEffectsLine()) {
                setupReturnArmed = false;
                toggleSoundEffects();
            }
        }
        if (!isKeyDown(KeyReturn)) setupReturnArmed = true;
        moveCursor();
        watchGamepadStart(setupCursor <= 14 ? setupColumn : -1);
    }

    if (GameState != 4) {
        writePreferences();
        setupCursor = setupResumeLine;
        matchStarted = true;
    } else if (!matchStarted && mapLoaded && settings.resumable && !isKeyDown(KeyUp) && !isKeyDown(KeyDown)) {
        stepBound(readTickInput(programWorld, KeyState));
    }

    rebuildTeamRoster(programWorld);
}

static void text(float x, float y, const std::string& s) {
    setPen(x, y);
    drawText(s);
}

static const char* yesNo(int32_t v) { return v ? "Yes" : "No"; }

static void drawPlayerColumn(int32_t p) {
    static const char* const keyLabels[10] = {"Aim Up:", "Aim Down:", "Move Left:", "Move Right:",
                                              "Fire:", "Change:", "Jump:", "Put Away:",
                                              "Shoot Rope:", "Quick change to melee:  "};
    const Player& pl = player(p);
    float l = float(100 + 450 * p), v = float(230 + 450 * p);
    white();
    text(l, 640, "Player " + intToText(p + 1));
    for (int32_t i = 0; i < 10; ++i) {
        float y = float(610 - 20 * i);
        white();
        text(l, y, keyLabels[i]);
        bool waiting = waitingForKey && setupCursor == i && setupColumn == p;
        colour(1, 1, 1, waiting ? 0.7f : 1.0f);
        // The key name stands in the value column, unless the label is too long for it
        // ("Quick change to melee:  " is, in our font): then it follows the label.
        float labelEnd = textRenderer.penX;
        setPen(labelEnd > v ? labelEnd : v, y);
        drawKeyName(pl.keys[i]);
    }
    white();
    text(l, 410, std::string("Auto change from melee and pistol:  ") + yesNo(pl.worm.autoChangeFromMeleeAndPistol));
    text(l, 390, std::string("Auto change from empty:  ") + yesNo(pl.worm.autoChangeFromEmpty));
    text(l, 370, "Character:");
    text(v, 370, characters.at(pl.worm.character).name);
    text(l, 350, "AI Controlled:");
    text(v, 350, yesNo(pl.aiControlled));
    text(l, 330, "Aiming Speed:  " + aimSpeedText(pl.aimSpeed));
}

// A list that is gone is played as the default, and shown so. The files are looked at
// when the choice changes, not every frame.
static std::string shownMapTitle() {
    static std::string titleOf = "\n", title;
    if (titleOf != userSettings.map) {
        titleOf = userSettings.map;
        title = mapTitle(playableMapList(userSettings.map) ? userSettings.map : "");
    }
    return title;
}

// The chosen level in small beside the "Map:" line, made again only when the choice changes.
static void drawMapThumbnail(bool selected) {
    static std::string shownList = "\n";
    static uint32_t texture = 0;
    static bool readable = false;
    constexpr int32_t side = 128;
    if (shownList != userSettings.map) {
        shownList = userSettings.map;
        std::vector<uint8_t> pixels;
        readable = mapThumbnail(playableMapList(userSettings.map) ? userSettings.map : "", side, pixels);
        if (readable) uploadTexture(texture, side, side, 3, pixels.data());
    }
    const float left = 800, bottom = 64, right = left + 160, top = bottom + 160;
    if (selected) colour(1.0f, 0.92f, 0.6f, 1); else colour(0.5f, 0.5f, 0.55f, 1);
    filledQuad(left - 3, bottom - 3, right + 3, top + 3);
    colour(0, 0, 0, 1);
    filledQuad(left, bottom, right, top);
    white();
    if (readable) {
        bindTexture(texture);
        pictureQuad(left, bottom, right, top);
    } else {
        centredText((left + right) / 2, (bottom + top) / 2 - 7, "No picture");
    }
    white();
}

static void drawQuitQuestion() {
    colour(0, 0, 0, 0.6f);
    filledQuad(0, 0, 1024, 768);
    framedPanel(312, 300, 712, 470);
    textRenderer.textScale = 2;
    centredText(512, 400, "Quit Zerk?");
    textRenderer.textScale = 1;
    colour(0.8f, 0.8f, 0.85f, 1);
    centredText(512, 350, "The match in progress will be lost.");
    white();
    drawKeyHint("Return: yes, quit   Escape: no, back to the menu");
}

void drawSetupMenu() {
    glEnable(GL_BLEND);
    drawGameView(programWorld);
    darkenScreen();

    bindTexture(whiteTexture);
    white();
    textRenderer.textScale = 1;
    if (setupCursor <= 14)
        text(float(75 + 450 * setupColumn), float(610 - 20 * setupCursor), ">");
    else if (isRightColumnLine(setupCursor))
        text(775, rightColumnY(setupCursor), ">");
    else
        text(375, float((28 - setupCursor) * 20), ">");

    text(400, 260, matchRunning ? "Score board..." : "Game setup menu...");
    text(400, 240, "Reload map on new game: " + reloadMapText(settings.reloadMapOnNewGame));
    text(400, 220, "Weapon Occurrence Rate: " + weaponRarityText(settings.weaponRarity));
    text(400, 200, "Dirt recycling: " + dirtRecyclingText(settings.dirtRecycling));
    text(400, 180, "Max weapons in inventory: " + maxWeaponsText(settings.maxWeapons));
    text(400, 160, "Speed: " + gameSpeedText(settings.gameSpeed));
    text(400, 140, "Map Regrowth: " + mapRegrowthText(settings.mapRegrowth));
    text(400, 120, "Blood Level: " + bloodLevelText(settings.bloodLevel));
    text(400, 100, "Gravity: " + gravityText(settings.gravity));
    text(400, 80, "Map: " + shownMapTitle());
    drawMapThumbnail(setupCursor == setupMapLine);
    text(400, 60, matchRunning ? "End Current Game" : "New Game");
    if (resumeLineExists()) text(400, 40, "Resume Game");
    text(800, rightColumnY(networkLine()), "Network game...");
    text(800, rightColumnY(replaysLine()), "Replays...");
    text(800, soundLineY(soundVolumeLine()), "Sound Volume: " + intToText(userSettings.soundVolume) + "%");
    text(800, soundLineY(soundEffectsLine()), std::string("Sound Effects: ") + (userSettings.soundEffects ? "On" : "Off"));

    drawPlayerColumn(0);
    drawPlayerColumn(1);

    if (askingToQuit) {
        drawQuitQuestion();
    } else if (waitingForKey) {
        drawKeyHint("Press the key for this line   Escape: keep the old one");
    } else if (setupCursor == soundVolumeLine()) {
        drawKeyHint("Up/Down: choose   Left/Right or Return: louder or softer   Escape: quit");
    } else if (setupCursor == setupMapLine) {
        drawKeyHint("Up/Down: choose   Return: next map (played from the next New Game)   Escape: quit");
    } else {
        drawKeyHint("Up/Down: choose   Left/Right: player 1 or 2   Return: change or start   Escape: quit");
    }
}

}  // namespace zerk
