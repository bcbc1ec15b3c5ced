/*
 * Brings a world from nothing to the setup menu in one fixed order. The level's random generator
 * is seeded first, because the flame offsets and the weapon loading draw from it. The map is
 * opened after the weapons, characters and textures are loaded, and the preferences are read after
 * that.
 */
#include "app/startup.h"

#include "match/match.h"
#include "setup/map_choice.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/textures.h"
#include "terrain/terrain.h"
#include "view/view.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_defs.h"
#include "match/world.h"

namespace zerk {

void runStartup(World& world) {
    loadEffectFrames();

    seedRandom(world.level.random, processClockMs());

    for (int32_t i = 0; i < 16; ++i) {
        // Gives x offsets from -16 to 15 and y offsets from 5 to 19.
        flameOffsetX.at(i) = rand(world.level.random) % 32 - 16;
        flameOffsetY.at(i) = rand(world.level.random) % 15 + 5;
    }

    world.fight.explosions.growthPolicy = 4;
    world.floatingMessages.growthPolicy = 4;
    weaponList.growthPolicy = 7;

    loadWeapons(world.level.random);
    loadCharacters();
    loadMiscTextures();

    const Rgb colours[8] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},     {200, 200, 0},
                            {200, 0, 200}, {0, 200, 200}, {150, 150, 150}, {255, 255, 255}};
    for (int32_t t = 0; t < 8; ++t) teamColours.at(t) = colours[t];

    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        // The computer players rely on the index being the slot number: PlayerCell plus index is
        // how they know a worm's own cells.
        world.fight.players.at(i).worm.index = i;
        if (i >= 2) world.fight.players.at(i).aiControlled = 1;
    }

    // The user's settings say which map to play, so they come before it.
    readUserSettings();
    openMap(world, chosenMapList(), ScreenMatch);
    readPreferences();
    // Set last, so that start-up ends on the menu whatever state opening the map left.
    world.gameState = ScreenSetupMenu;
}

}  // namespace zerk
