// What the players see: the split-screen game view, the world inside each view, the
// heads-up displays, the score-board menu, the results screen and the setup menu.
#pragma once
#include <cstdint>

#include "match/player.h"
#include "shell/bounded_array.h"
#include "terrain/terrain.h"

namespace zerk {

extern BoundedArray<Rgb> teamColours;  // 8 entries
extern BoundedArray<int32_t> flameOffsetX;  // 16 entries, filled at start-up
extern BoundedArray<int32_t> flameOffsetY;

void drawGameView();
void updateCamera(Worm& w);
float wormScreenX(const Worm& w);
float wormScreenY(const Worm& w);
void drawPlayerView(Player& viewer);
void drawHud(Player& viewer);

void drawScoreBoard();
void stepScoreBoard();
void drawResults();

void setupMenuStep();
void drawSetupMenu();

}  // namespace zerk
