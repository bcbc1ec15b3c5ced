#include <gtest/gtest.h>

#include "match/match.h"
#include "setup/settings.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {
namespace {

// A view 488 wide and 624 high; top is the larger number because y grows upwards.
Worm viewOfPlayer0(float x, float y) {
    Worm w;
    w.viewTop = 752;
    w.viewBottom = 128;
    w.viewLeft = 16;
    w.viewRight = 504;
    w.x = x;
    w.y = y;
    return w;
}

TEST(Camera, FollowsTheWormAndStopsAtTheLevelEdges) {
    struct Case {
        float x, y;
        int32_t left, right, bottom, top;
        float screenX, screenY;
    };
    const Case cases[] = {
        {500, 500, 256, 744, 316, 940, 260, 312},    // free: centred across, low in the view
        {10, 500, 0, 488, 316, 940, 26, 312},        // left edge
        {1000, 900, 536, 1024, 400, 1024, 480, 628}, // right and top edges
        {500, 20, 256, 744, 0, 624, 260, 148},       // bottom edge
        {-50, -50, 0, 488, 0, 624, -34, 78},         // outside the level still clamps
    };
    for (const Case& c : cases) {
        Worm w = viewOfPlayer0(c.x, c.y);
        updateCamera(programWorld, w);
        EXPECT_EQ(cameraOf(w).left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(cameraOf(w).right, c.right) << c.x << "," << c.y;
        EXPECT_EQ(cameraOf(w).bottom, c.bottom) << c.x << "," << c.y;
        EXPECT_EQ(cameraOf(w).top, c.top) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(wormScreenX(programWorld, w), c.screenX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(wormScreenY(w), c.screenY) << c.x << "," << c.y;
    }
}

TEST(Camera, SecondViewIsCentredOnItsOwnHalf) {
    Worm w = viewOfPlayer0(500, 500);
    w.viewLeft = 520;
    w.viewRight = 1008;
    updateCamera(programWorld, w);
    EXPECT_EQ(cameraOf(w).right - cameraOf(w).left, 488);
    EXPECT_FLOAT_EQ(wormScreenX(programWorld, w), 764);
    Worm edge = w;
    edge.x = 1000;
    updateCamera(programWorld, edge);
    EXPECT_FLOAT_EQ(wormScreenX(programWorld, edge), 1000 - 1024 + 1008);
}

TEST(Camera, FractionsOfTheWormPositionAreCutOffTheWindow) {
    Worm w = viewOfPlayer0(500.75f, 500.5f);
    updateCamera(programWorld, w);
    EXPECT_EQ(cameraOf(w).left, 256);
    EXPECT_EQ(cameraOf(w).right, 744);
    EXPECT_EQ(cameraOf(w).bottom, 316);
}

// The views shake in the picture only: each explosion that went off since the last drawn
// frame raises the shake of the views whose window holds it, up to a limit.
TEST(Camera, NewExplosionsShakeTheViewsThatSeeThemUpToALimit) {
    viewState = ViewState{};
    for (int32_t k = 0; k < 2; ++k) player(k).worm.index = k;
    viewState.cameras[0] = Camera{600, 400, 400, 600};
    viewState.cameras[1] = Camera{600, 400, 500, 700};  // the blast lies on its edge: not inside
    boundFight.explosions.resize(0);
    matchTick = 0;
    const float expected[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 24, 24};
    for (float shake : expected) {
        matchTick += 1;
        ageExplosions(boundFight);
        addExplosion(boundFight, 499.5f, 500, 30);  // 30 / 15 per blast
        shakeForNewExplosions(programWorld);
        shakeForNewExplosions(programWorld);  // a second look in the same tick sees nothing new
        EXPECT_FLOAT_EQ(viewState.shake[0], shake);
    }
    EXPECT_FLOAT_EQ(viewState.shake[1], 0.0f);

    // Frames not drawn (F3) lose no blast: the next look counts every tick's.
    viewState.shake[0] = 0;
    for (int32_t t = 0; t < 3; ++t) {
        matchTick += 1;
        ageExplosions(boundFight);
        addExplosion(boundFight, 450, 450, 15);
    }
    shakeForNewExplosions(programWorld);
    EXPECT_FLOAT_EQ(viewState.shake[0], 3.0f);

    // A match put back to an earlier tick shakes nothing until it is past the last look.
    matchTick -= 5;
    shakeForNewExplosions(programWorld);
    EXPECT_FLOAT_EQ(viewState.shake[0], 3.0f);
    boundFight.explosions.resize(0);
    matchTick = 0;
    viewState = ViewState{};
}

TEST(GameView, MiniMapDotsBlinkThroughThreeOpacities) {
    EXPECT_FLOAT_EQ(miniMapDotAlpha(3), 1.0f);
    EXPECT_FLOAT_EQ(miniMapDotAlpha(4), 0.7f);
    EXPECT_FLOAT_EQ(miniMapDotAlpha(5), 0.4f);
}

TEST(GameView, ClockCountsDownOnlyInTimedGames) {
    struct Case {
        int32_t gameType, endTick, tick, seconds;
    };
    const Case cases[] = {
        {1, 3210, 107, 29},  // "Time: score" with 30 s
        {2, 3210, 3209, 0},
        {3, 3210, 6420, 60}, // "Lives" counts up
        {0, 0, 106, 0},
    };
    GameSettings saved = settings;
    for (const Case& c : cases) {
        settings.gameType = c.gameType;
        matchEndTick = c.endTick;
        matchTick = c.tick;
        EXPECT_EQ(clockSeconds(programWorld), c.seconds) << c.gameType << " " << c.tick;
    }
    settings = saved;
    matchTick = matchEndTick = 0;
}

TEST(WorldView, EffectsFlickerInTheirLastFramesOnly) {
    struct Case {
        int32_t frames, frame, on;
    };
    // Frame 2 is on with 150 left, so the 0 results at 200, 0 and -5 come from the frames left and
    // not from the blink.
    const Case cases[] = {
        {500, 1, 1}, {500, 2, 1}, {150, 2, 1}, {150, 3, 0}, {200, 2, 0}, {0, 2, 0}, {-5, 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(effectBlink(c.frames, c.frame), c.on) << c.frames << " " << c.frame;
}

TEST(WorldView, WeaponPictureTurnsWithAimSwingAndFacing) {
    Worm w;
    w.aimAngle = 0;
    w.swing = 0;
    w.facing = 1;
    Point c[4];
    weaponQuadCorners(w, 100, 200, c);
    // The picture is 64 x 64 but sits off centre, so each turn swings it round the given point.
    const Point offsets[4] = {{45, 53}, {-19, 53}, {-19, -11}, {45, -11}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(c[k].x, 100 + offsets[k].x, 1e-3) << k;
        EXPECT_NEAR(c[k].y, 200 + offsets[k].y, 1e-3) << k;
    }

    w.facing = -1;
    weaponQuadCorners(w, 100, 200, c);
    EXPECT_NEAR(c[0].x, 100 - 45, 1e-3);
    EXPECT_NEAR(c[0].y, 200 + 53, 1e-3);

    w.facing = 1;
    w.swing = 180;  // a full swing turns the picture half a revolution
    weaponQuadCorners(w, 100, 200, c);
    EXPECT_NEAR(c[0].x, 100 - 45, 1e-3);
    EXPECT_NEAR(c[0].y, 200 - 53, 1e-3);

    w.swing = 0;
    // A quarter turn anticlockwise takes (x, y) to (-y, x), so the offset (45, 53) becomes (-53,
    // 45).
    w.aimAngle = 90;
    weaponQuadCorners(w, 0, 0, c);
    EXPECT_NEAR(c[0].x, -53, 1e-3);
    EXPECT_NEAR(c[0].y, 45, 1e-3);
}

}  // namespace
}  // namespace zerk
