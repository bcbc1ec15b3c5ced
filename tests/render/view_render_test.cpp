#include <algorithm>

#include "render_fixture.h"
#include "match/match.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "terrain/particles.h"
#include "terrain/terrain.h"
#include "view/view.h"
#include "weapons/projectiles.h"
#include "match/world.h"

namespace zerk {
namespace {

TEST_F(RenderTest, ViewStopsAtTheLevelsLeftEdge) {
    paintLevel(0, 0, 200, 8, 0, 200, 0);  // the level's first 8 columns green
    Worm& w = player(0).worm;
    w.y = 500;

    w.x = 10;  // near the edge: the view starts at column 0
    clearScreen();
    drawGameView(programWorld);
    EXPECT_TRUE(near(pixel(18, 400), 0, 200, 0)) << pixel(18, 400).g;
    EXPECT_TRUE(near(pixel(30, 400), 0, 0, 200));
    EXPECT_TRUE(near(pixel(10, 400), 0, 0, 0));  // the margin beside the view stays clear

    w.x = 500;  // in the middle the view starts at column 256
    clearScreen();
    drawGameView(programWorld);
    EXPECT_TRUE(near(pixel(18, 400), 0, 0, 200));
}

TEST_F(RenderTest, MiniMapShowsALivingWormAsADotInItsTeamColour) {
    paintLevel(0, 0, 0);
    Player& p = player(3);
    p.worm.inPlay = 1;
    p.team = 5;
    p.worm.x = 500;
    p.worm.y = 500;  // dot from (510.8, 66) to (512.8, 68)
    clearScreen();
    drawGameView(programWorld);
    EXPECT_TRUE(near(pixel(511, 66), 0, 200, 200));
    EXPECT_EQ(countNear(455, 10, 115, 115, {0, 200, 200}), 4);

    p.worm.health = 0;
    clearScreen();
    drawGameView(programWorld);
    EXPECT_EQ(countNear(455, 10, 115, 115, {0, 200, 200}), 0);
}

TEST_F(RenderTest, HealthBarLengthAndColourFollowTheHealth) {
    player(0).worm.health = 30;  // 128.7 units from x 16, 60 % of the way from red to yellow
    clearScreen();
    drawGameView(programWorld);
    EXPECT_TRUE(near(pixel(20, 100), 255, 146, 18));
    EXPECT_TRUE(near(pixel(142, 100), 255, 146, 18));
    EXPECT_TRUE(near(pixel(147, 100), 41, 43, 54));  // the dark track beyond it
    EXPECT_GE(countNear(443, 104, 6, 1, {204, 204, 204}), 1);  // the frame's right side

    // Player 1's bar starts 429 units before its view's right edge; full health is green.
    EXPECT_TRUE(near(pixel(590, 100), 38, 242, 64));
    EXPECT_FALSE(near(pixel(575, 100), 38, 242, 64));

    player(0).worm.health = 0;  // dead: the shade replaces the bar
    clearScreen();
    drawGameView(programWorld);
    EXPECT_FALSE(near(pixel(20, 100), 255, 146, 18));
}

TEST_F(RenderTest, HudWritesTheStatisticsLines) {
    clearScreen();
    drawGameView(programWorld);
    // "Times Killed: 0" from pen (25, 53) and "Damage Suffered: 0" from (25, 33).
    EXPECT_GT(countBrighterThan(25, 53, 120, 16, 200), 60);
    EXPECT_GT(countBrighterThan(25, 33, 120, 16, 200), 60);
    EXPECT_EQ(countBrighterThan(400, 33, 40, 40, 200), 0);  // right of "Score: 0"
}

TEST_F(RenderTest, WeaponPanelShowsOneCellPerUsableWeapon) {
    // Weapon pictures that are wholly transparent leave only the cells' backgrounds.
    static uint32_t clearPicture = 0;
    const uint8_t clear[4 * 4 * 4] = {};
    if (!clearPicture) uploadTexture(clearPicture, 4, 4, 4, clear);
    settings.maxWeapons = 12;
    Worm& w = player(0).worm;
    for (int32_t i = 0; i < 12; ++i) {
        w.inventory.at(i).name = i == 0 ? "melee" : i <= 3 ? "pistol" : "empty";
        w.inventory.at(i).ammo = i <= 3 ? 9 : 0;
        w.inventory.at(i).picture = clearPicture;
    }
    w.inventory.at(2).ammo = 0;  // spent: hidden, the next weapon moves down
    w.inventory.at(5).name = "pistol";
    w.inventory.at(5).ammo = 4;
    paintLevel(200, 200, 200);
    clearScreen();
    drawGameView(programWorld);
    EXPECT_TRUE(near(pixel(80, 150), 200, 200, 200));

    setKey(player(0).keys[ChangeKey], true);
    clearScreen();
    drawGameView(programWorld);
    // Four cells of 64 x 52 upwards from (23, 140) on one solid panel: the level does not
    // show through. The selected one (the melee weapon, at the bottom) is lighter.
    for (int32_t cell = 0; cell < 4; ++cell) {
        Pixel inside = pixel(40, 170 + 52 * cell);
        if (cell == 0)
            EXPECT_TRUE(near(inside, 66, 77, 102)) << cell;
        else
            EXPECT_TRUE(near(inside, 33, 38, 51)) << cell;
    }
    EXPECT_TRUE(near(pixel(21, 150), 15, 18, 26));  // the panel's margin round the cells
    EXPECT_TRUE(near(pixel(18, 150), 200, 200, 200));
    EXPECT_TRUE(near(pixel(92, 150), 200, 200, 200));
    EXPECT_TRUE(near(pixel(50, 141 + 52 * 4 + 4), 200, 200, 200));  // no fifth cell
    // The ammunition is written from the third cell on.
    EXPECT_EQ(countBrighterThan(23, 140 + 52, 64, 18, 140), 0);
    EXPECT_GT(countBrighterThan(23, 140 + 104, 64, 18, 140), 5);
    setKey(player(0).keys[ChangeKey], false);
}

TEST_F(RenderTest, WeaponPanelFramesAndNamesTheSelectedWeapon) {
    static uint32_t clearPicture = 0;
    const uint8_t clear[4 * 4 * 4] = {};
    if (!clearPicture) uploadTexture(clearPicture, 4, 4, 4, clear);
    settings.maxWeapons = 12;
    Worm& w = player(0).worm;
    for (int32_t i = 0; i < 12; ++i) {
        w.inventory.at(i) = WeaponDef();
        w.inventory.at(i).name = i == 0 ? "melee" : i <= 3 ? "pistol" : "empty";
        w.inventory.at(i).ammo = i <= 3 ? 9 : 0;
        w.inventory.at(i).picture = clearPicture;
    }
    w.inventory.at(3).name = "bazooka";
    w.inventory.at(3).reloadTime = 100;
    w.inventory.at(3).loadCounter = 50;
    paintLevel(200, 200, 200);
    setKey(player(0).keys[ChangeKey], true);

    const Pixel gold = {255, 209, 51};
    for (int32_t selected : {1, 3}) {
        w.weaponSlot = selected;
        clearScreen();
        drawGameView(programWorld);
        for (int32_t cell = 0; cell < 4; ++cell) {
            int frame = countNear(23, 140 + 52 * cell, 64, 52, gold);
            if (cell == selected)
                EXPECT_GT(frame, 2 * (64 + 52)) << "selected " << selected;
            else
                EXPECT_EQ(frame, 0) << "cell " << cell << ", selected " << selected;
            // The label stands beside the selected cell only: its name in white letters.
            int label = countBrighterThan(95, 140 + 52 * cell + 12, 120, 30, 230);
            if (cell == selected)
                EXPECT_GT(label, 20) << "selected " << selected;
            else
                EXPECT_EQ(label, 0) << "cell " << cell << ", selected " << selected;
        }
    }
    // The bazooka is half loaded: a loading bar half as long as its label runs under it.
    EXPECT_GT(countNear(95, 140 + 52 * 3 + 7, 200, 2, {255, 204, 38}), 40);
    setKey(player(0).keys[ChangeKey], false);
    w.weaponSlot = 0;
}

TEST_F(RenderTest, FloatingTextsStackInsideTheirOwnView) {
    // Texts made at one point near the right edge of the first view's part of the level
    // (the second view shows that point too, near its own right edge).
    auto drawTexts = [](int32_t count) {
        floatingMessages.resize(0);
        for (int32_t k = 0; k < count; ++k) addFloatingMessage(programWorld, "Double Kill!", 470, 700, 0, 0, 500);
        clearScreen();
        drawGameView(programWorld);
    };
    drawTexts(0);
    int32_t worms0 = countBrighterThan(16, 128, 488, 624, 200), worms1 = countBrighterThan(520, 128, 488, 624, 200);
    drawTexts(1);
    int32_t one = countBrighterThan(16, 128, 488, 624, 200) - worms0;
    ASSERT_GT(one, 50);
    drawTexts(3);
    // Three texts, none written over another, none across the split line or the edges.
    EXPECT_GE(countBrighterThan(16, 128, 488, 624, 200) - worms0, 3 * one - 3);
    EXPECT_GE(countBrighterThan(520, 128, 488, 624, 200) - worms1, 3 * one - 3);
    EXPECT_EQ(countBrighterThan(504, 128, 16, 624, 200), 0);
    EXPECT_EQ(countBrighterThan(1008, 128, 16, 624, 200), 0);
    floatingMessages.resize(0);
}

TEST_F(RenderTest, AimingCircleStaysOffTheHud) {
    // A worm at the bottom of the level aiming straight down: its aiming circle would
    // fall on the health bar.
    Worm& w = player(0).worm;
    w.x = 200;
    w.y = 20;
    w.aimAngle = 0;
    clearScreen();
    drawGameView(programWorld);
    std::vector<uint8_t> hud = region(16, 0, 488, 128);
    w.aimAngle = -90;
    clearScreen();
    drawGameView(programWorld);
    EXPECT_TRUE(region(16, 0, 488, 128) == hud);
}

TEST_F(RenderTest, NameTagsInTheTeamColourAndAMarkOnTheOwnWorm) {
    paintLevel(0, 0, 0);
    // Worms and weapons drawn from clear pictures: only the tags and marks show.
    static uint32_t clearPicture = 0;
    const uint8_t clear[4 * 4 * 4] = {};
    if (!clearPicture) uploadTexture(clearPicture, 4, 4, 4, clear);
    characters.resize(1);
    characters.at(0).wormTexture = characters.at(0).meleeTexture = clearPicture;
    for (int32_t i = 0; i < 4; ++i) player(i).worm.character = 0;
    Player& p = player(3);  // a computer player of team 3, yellow, beside player 1's worm
    p.worm.inPlay = 1;
    p.team = 3;
    p.worm.x = 300;
    p.worm.y = 900;
    auto screenOf = [](const Worm& w, const Worm& viewer, float& x, float& y) {
        x = w.x - (viewer.x - wormScreenX(programWorld, viewer));
        y = w.y - (viewer.y - wormScreenY(viewer));
    };
    // A light team colour's plate is half as deep, under white letters: yellow (200, 200, 0)
    // at half, 85 % over the black level.
    const Pixel yellow = {85, 85, 0};
    for (bool tags : {true, false}) {
        userSettings.nameTags = tags;
        clearScreen();
        drawGameView(programWorld);
        float x, y;
        screenOf(p.worm, player(0).worm, x, y);
        int plate = countNear(int(x) - 30, int(y) + 20, 80, 16, yellow);
        if (tags)
            EXPECT_GT(plate, 200);
        else
            EXPECT_EQ(plate, 0);
    }
    userSettings.nameTags = true;

    // Player 1's worm carries the white pointer in its own view only.
    clearScreen();
    drawGameView(programWorld);
    float ox, oy, tx, ty;
    screenOf(player(0).worm, player(0).worm, ox, oy);
    screenOf(player(0).worm, player(1).worm, tx, ty);
    EXPECT_GT(countBrighterThan(int(ox) - 10, int(oy) + 41, 40, 18, 240), 15);
    EXPECT_EQ(countBrighterThan(int(tx) - 10, int(ty) + 41, 40, 18, 240), 0);
    characters.resize(0);
}

TEST_F(RenderTest, WithSafeSpawnsAProtectedWormBlinks) {
    paintLevel(0, 0, 0);
    userSettings.nameTags = false;
    Worm& w = player(0).worm;
    w.invincibleFrames = 150;
    float x = w.x - (w.x - wormScreenX(programWorld, w)), y = 0;
    auto brightness = [&](int32_t frame) {
        frameCounter = frame;
        clearScreen();
        drawGameView(programWorld);
        y = w.y - (w.y - wormScreenY(w));
        std::vector<uint8_t> body = region(int(x) - 7, int(y) - 7, 32, 26);
        long sum = 0;
        for (uint8_t c : body) sum += c;
        return sum;
    };
    settings.safeSpawns = false;
    long plainOn = brightness(6), plainOff = brightness(12);
    EXPECT_EQ(plainOn, plainOff);  // no blink: the classic look
    settings.safeSpawns = true;
    long on = brightness(12), off = brightness(6);
    EXPECT_LT(off * 3, on * 2) << "frames 6 to 11 show the worm faint";
    w.invincibleFrames = 0;  // the protection over, the blink ends
    EXPECT_EQ(brightness(6), brightness(12));
    settings.safeSpawns = false;
    userSettings.nameTags = true;
}

// Plain-colour shapes skip the white picture; a frame full of them must come out as it does
// when they are drawn through it, up to the renderer's rounding of colour times white.
TEST_F(RenderTest, PlainShapesLookTheSameWithoutTheWhitePicture) {
    ASSERT_NE(plainWhiteTexture(), 0u) << "the forged white picture should be plain white";
    paintLevel(90, 60, 30, 300, 20, 120, 200);
    player(0).worm.health = 35;
    player(0).worm.x = 300;
    player(0).worm.y = 500;
    for (int32_t i = 0; i < 300; ++i) {
        Particle* p = new Particle();
        p->x = 250.0f + float(i % 30) * 3.3f;
        p->y = 450.0f + float(i / 30) * 7.1f;
        p->size = 1.0f + float(i % 4);
        p->life = int16_t(60 + i);
        p->age = int16_t(i % 20);
        p->angle = float(i * 37 % 360);
        p->red = uint8_t(i * 7);
        p->green = uint8_t(i * 3);
        p->blue = 40;
        p->flags = uint8_t(Alive | Airborne | (i % 3 == 0 ? Chunk : 0));
        p->next = boundLevel.particles;
        boundLevel.particles = p;
    }
    auto drawn = [&] {
        for (int32_t i = 0; i < 6; ++i) boundFight.explosions.append({280.0f + 9.0f * float(i), 480.0f, 40.0f, 1 + 2 * i});
        viewState = ViewState{};  // the same flicker, and no blast counted as new
        viewState.randomState = 11;
        viewState.lastTickSeen = matchTick;
        clearScreen();
        drawGameView(programWorld);
        boundFight.explosions.resize(0);
        return region(0, 0, 1024, 768);
    };
    uint32_t white = plainWhiteTexture();
    setPlainWhiteTexture(0);
    std::vector<uint8_t> throughPicture = drawn();
    setPlainWhiteTexture(white);
    std::vector<uint8_t> shortcut = drawn();
    size_t differing = 0;
    for (size_t i = 0; i < shortcut.size(); ++i) differing += std::abs(int(shortcut[i]) - int(throughPicture[i])) > 2;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(countBrighterThan(0, 0, 1024, 768, 100), 1000);  // the frame is not empty
}

// Shots, held weapons and explosions are drawn only over the part of their picture that can
// show; the frame must be the one their whole pictures give, up to the renderer's rounding
// of the texture coordinates, turned, mirrored, scaled and shadowed alike.
TEST_F(RenderTest, PicturesCutToTheirVisibleAreaLookLikeWholePictures) {
    const char* shots[] = {"pistol1", "harpoon1", "comet1", "needle1", "balloon1", "nova1"};
    paintLevel(90, 60, 30, 300, 20, 120, 200);
    std::vector<uint32_t> pictures;
    for (int32_t i = 0; i < 16; ++i) pictures.push_back(explosionFrames.at(i));
    const char* held[] = {"needle", "longbow"};
    for (int32_t i = 0; i < 2; ++i) {
        Worm& w = player(i).worm;
        w.x = 280.0f + 40.0f * float(i);
        w.y = 490;
        w.weaponSlot = 1;
        w.aimAngle = 35.0f - 70.0f * float(i);
        w.facing = i == 0 ? 1 : -1;
        ASSERT_TRUE(loadBmpTexture(w.inventory.at(1).picture, std::string("pictures\\weapons\\") + held[i] + ".bmp"));
        pictures.push_back(w.inventory.at(1).picture);
    }
    for (int32_t k = 0; k < 12; ++k) {
        Projectile* p = new Projectile();
        ASSERT_TRUE(loadBmpTexture(p->picture, std::string("pictures\\projectile\\") + shots[k % 6] + ".bmp"));
        p->x = 240.0f + 13.7f * float(k);
        p->y = 470.0f + 5.3f * float(k % 5);
        p->vx = float(k % 5) - 2.0f;
        p->vy = float(k % 3) - 1.0f;
        p->fixedOrientation = k == 4 ? 1 : 0;
        p->age = 0;
        p->lifetime = 1000;
        p->opacity = 1;
        p->next = boundFight.projectiles;
        boundFight.projectiles = p;
        pictures.push_back(p->picture);
    }
    auto drawn = [&] {
        for (int32_t i = 0; i < 8; ++i) boundFight.explosions.append({260.0f + 17.0f * float(i), 500.0f, 40.0f + 3.0f * float(i), 1 + 2 * i});
        viewState = ViewState{};  // the same flicker, and no blast counted as new
        viewState.randomState = 11;
        viewState.lastTickSeen = matchTick;
        clearScreen();
        drawGameView(programWorld);
        boundFight.explosions.resize(0);
        return region(0, 0, 1024, 768);
    };
    std::vector<VisibleArea> areas;
    for (uint32_t t : pictures) areas.push_back(visibleArea(t));
    for (uint32_t t : pictures) setVisibleArea(t, VisibleArea{});
    std::vector<uint8_t> whole = drawn();
    for (size_t i = 0; i < pictures.size(); ++i) setVisibleArea(pictures[i], areas[i]);
    std::vector<uint8_t> cut = drawn();
    freeAllProjectiles(boundFight);

    size_t differing = 0;
    for (size_t i = 0; i < cut.size(); ++i) differing += std::abs(int(cut[i]) - int(whole[i])) > 2;
    EXPECT_EQ(differing, 0u);
    size_t cutPictures = 0;
    for (const VisibleArea& a : areas) cutPictures += a.right - a.left < 1 || a.top - a.bottom < 1;
    EXPECT_GT(cutPictures, pictures.size() / 2);  // most forged pictures leave something out
}

// At the native size the level is copied texel for texel rather than filtered; the views
// must show what filtering shows, shaken or not, and the mini-map must stay filtered.
TEST_F(RenderTest, TheLevelCopiedTexelForTexelLooksFiltered) {
    TextureImage& level = boundLevel.levelTexture;
    uint32_t noise = 12345;
    for (int32_t i = 0; i < 1024 * 1024 * 3; ++i) {
        noise = noise * 1103515245u + 12345u;
        level.pixels[i] = uint8_t(noise >> 24);
    }
    uploadTexture(levelTextureName, 1024, 1024, 3, level.pixels);
    player(0).worm.x = 517;
    player(1).worm.x = 3;  // at the level's edge
    auto drawn = [&](bool native) {
        drawingAtNativeSize = native;
        viewState.randomState = 5;
        viewState.lastTickSeen = matchTick;
        viewState.shake[0] = 9;
        clearScreen();
        drawGameView(programWorld);
        drawingAtNativeSize = true;
        return region(0, 0, 1024, 768);
    };
    std::vector<uint8_t> filtered = drawn(false);
    drawn(true);  // the mini-map of the next frame shows the state this one leaves
    std::vector<uint8_t> copied = drawn(true);
    size_t differing = 0;
    for (size_t i = 0; i < filtered.size(); ++i) differing += filtered[i] != copied[i];
    EXPECT_EQ(differing, 0u);
}

// Text comes from one picture holding every glyph; at any scale it must look as it does drawn
// from each glyph's own picture.
TEST_F(RenderTest, TextFromTheAtlasLooksLikeTextFromEachGlyph) {
    ASSERT_NE(textRenderer.atlasTexture, 0u) << "the forged font should fit the atlas";
    const std::string line = "Wq:42%$ ABCxyz,.!";
    auto drawn = [&](float scale) {
        clearScreen();
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        textRenderer.textScale = scale;
        setPen(37.25f, 300.5f);
        drawText(line);
        textRenderer.textScale = 1;
        return region(0, 250, 1024, 200);
    };
    for (float scale : {1.0f, 2.0f, 1.37f, 0.6f}) {
        std::vector<uint8_t> fromAtlas = drawn(scale);
        uint32_t atlas = textRenderer.atlasTexture;
        textRenderer.atlasTexture = 0;
        std::vector<uint8_t> fromGlyphs = drawn(scale);
        textRenderer.atlasTexture = atlas;
        int worst = 0, lit = 0;
        for (size_t i = 0; i < fromAtlas.size(); ++i) {
            worst = std::max(worst, std::abs(int(fromAtlas[i]) - int(fromGlyphs[i])));
            lit += fromGlyphs[i] > 128;
        }
        EXPECT_LE(worst, 1) << "scale " << scale;
        EXPECT_GT(lit, 100) << "scale " << scale;
    }
}

TEST_F(RenderTest, MenusDarkenTheMatchBehindThem) {
    paintLevel(0, 0, 250);
    clearScreen();
    drawSetupMenu();
    EXPECT_TRUE(near(pixel(300, 700), 0, 0, 50, 6));
    clearScreen();
    drawScoreBoard(programWorld);
    EXPECT_TRUE(near(pixel(100, 700), 0, 0, 50, 6));
}

}  // namespace
}  // namespace zerk
