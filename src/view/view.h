// What the players see: the split-screen game view, the world inside each view, the
// heads-up displays, the score-board menu, the results screen and the setup menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/world.h"
#include "weapons/player.h"
#include "shell/bounded_array.h"
#include "terrain/terrain.h"

namespace zerk {

extern BoundedArray<Rgb> teamColours;  // 8 entries
extern BoundedArray<int32_t> flameOffsetX;  // 16 entries, filled at start-up
extern BoundedArray<int32_t> flameOffsetY;

// --- what only the picture keeps ---
// Drawing reads the match and never changes it: where each view looks, how much it
// shakes and the flicker of its effects live here, with a generator of their own.
struct Camera {
    int32_t top = 0, bottom = 0, left = 0, right = 0;  // the level's window the view shows
};
struct ViewState {
    Camera cameras[8];         // by player slot, as the last drawn frame placed them
    float shake[8] = {};       // raised by explosions a view sees, lowered by each drawn frame
    int32_t lastTickSeen = 0;  // the match tick of the last drawn frame
    uint32_t randomState = 1;  // the cosmetic generator
};
extern ViewState viewState;
const Camera& cameraOf(const Worm& w);

// --- the game view ---
void drawGameView(const World& world);
void updateCamera(const World& world, const Worm& w);
// Each explosion that went off since the last drawn frame shakes the views that see it.
void shakeForNewExplosions(const World& world);
float wormScreenX(const World& world, const Worm& w);
float wormScreenY(const Worm& w);
float miniMapDotAlpha(int32_t frame);  // the blink of the small map's player dots
int32_t clockSeconds(const World& world);                // what the match clock shows, in seconds

// --- the world in one view ---
void drawPlayerView(const World& world, const Player& viewer);
// 1 while an effect timer is on: always above 200 frames, every other frame below.
int32_t effectBlink(int32_t frames, int32_t frame);
bool insideCamera(const Worm& viewer, float x, float y);

// --- floating texts ---
struct ScreenBox {
    float left, bottom, right, top;
};
// Moves box to the free place nearest its own inside area: first sideways into the area,
// then up or down clear of every box taken. False, box unchanged, when there is none.
bool stackBox(ScreenBox& box, const BoundedArray<ScreenBox>& taken, const ScreenBox& area);

// --- heads-up display ---
void drawHud(const World& world, const Player& viewer);
// The part of the weapon line after "Weapon:".
std::string hudWeaponText(const WeaponDef& w, const Character& c);
std::string hudHealthText(float health);
void healthBarColour(float health, float rgb[3]);  // red, yellow, green as health grows
// Where the health bar was, while the worm is dead: "Back in 5  -  Fire: now", "Out of
// lives", or nothing once it may come back.
std::string respawnText(const World& world, const Player& p);
// The match clock: "Time left 0:30" in the timed games, "Time 1:05" in the others.
std::string clockText(const World& world);
struct PanelCell {
    int32_t slot, left, row;  // inventory slot, left edge, row (0 at y 140)
};
// The weapon panel's cells for one player in drawing order.
BoundedArray<PanelCell> weaponPanelCells(const World& world, const Player& p, int32_t viewerIndex);

// --- score-board menu ---
extern int32_t scoreBoardRow;
extern int32_t scoreBoardColumn;
extern int32_t scoreBoardRepeat;
extern bool editingPercent;
extern int32_t returnArmed;
extern int32_t digitKeyArmed;
// The score board's lines below the eight players' rows.
enum ScoreBoardLine : int32_t {
    GameTypeLine = 8, LimitLine, TeamAttackLine, NameTagsLine, SafeSpawnsLine, ComputerPlayersLine,
    NewGameLine, ResumeGameLine,
};
// The label and value of the limit line ("Time limit: 0:30"); empty for "Unlimited".
std::string limitLineText();
const char* computerSkillName(int32_t skill);  // "classic", "easier", "harder"
void drawScoreBoard(const World& world);
void stepScoreBoard();
int32_t nextTimeLimit(int32_t v);
int32_t nextLivesOrScoreLimit(int32_t v);
int32_t nextDamageScoreLimit(int32_t v);

// --- results screen ---
void drawResults(const World& world);
// The winning teams in increasing order, by the rule of the current game type.
BoundedArray<int32_t> winningTeams(const World& world);
// The figures as the former results lines wrote them (the fraction without its sign); the
// results screen now writes tenthsText.
std::string resultsHealthText(float health);
std::string twoDecimalsText(float v);
std::string oneDecimalText(float v);
std::string damageScoreText(float d);
// The figure the game type ranks by: score, damage score or lives left.
float rankingScore(const Player& p, int32_t gameType);
// Every player taking part, best first by rankingScore; ties go to the better of the other
// figure (damage score or score), then to the lower slot.
BoundedArray<int32_t> rankedPlayers(const World& world);
std::string playerName(int32_t slot);  // "Player 3"
// A figure with one decimal cut off towards zero, its sign kept however small ("-0.5").
std::string tenthsText(float v);
// The results screen's large line, in parts: team -1 is white, else that team's colour.
struct TitlePart {
    std::string text;
    int32_t team;
};
std::vector<TitlePart> resultsTitle(const World& world, const BoundedArray<int32_t>& winners);

// --- setup menu ---
extern int32_t setupColumn;
extern bool waitingForKey;
extern bool setupReturnArmed;
extern int32_t arrowRepeatTicks;
extern bool askingToQuit;  // "Quit Zerk?" is shown and waits for Return or Escape
int32_t setupLineCount();
void setupMenuStep();
void drawSetupMenu();
// How the program ends from the menu; tests may replace it.
extern void (*quitProgram)(int32_t exitCode);

}  // namespace zerk
