#include "match/world.h"
#include "match/match.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

int32_t effectBlink(int32_t frames, int32_t frame) {
    if (frames > 200) return 1;
    if (frames > 0 && frames < 200 && frame % 2 == 0) return 1;
    return 0;
}

bool insideCamera(const Worm& viewer, float x, float y) {
    const Camera& c = cameraOf(viewer);
    return float(c.left) < x && x < float(c.right) && float(c.bottom) < y && y < float(c.top);
}

static void sampleLevelLinearly(bool linear) {
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// The camera window is as many texels as the view is units, on whole units. So at the
// native size each pixel centre falls on a texel centre, where linear filtering returns
// that texel: sampling the nearest texel and taking it as it is (the colour is white, and
// the level has no alpha, so modulating and blending would give it back unchanged) draws
// the same pixels, and the software renderer copies them instead of mixing them.
static void drawTerrain(const World& world, const Worm& v, float sx0, float sy0) {
    bindTexture(whiteTexture);
    white();
    bindTexture(levelTextureName);
    glDisable(GL_BLEND);
    bool copy = drawingAtNativeSize;
    if (copy) {
        sampleLevelLinearly(false);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    const Camera& c = cameraOf(v);
    float m = float(world.level.mapSize);
    float left = float(int32_t(float(v.viewLeft) + sx0)), right = float(int32_t(float(v.viewRight) + sx0));
    float bottom = float(int32_t(float(v.viewBottom) + sy0)), top = float(int32_t(float(v.viewTop) + sy0));
    glBegin(GL_QUADS);
    glTexCoord2f(float(c.left) / m, float(c.bottom) / m);
    glVertex2f(left, bottom);
    glTexCoord2f(float(c.right) / m, float(c.bottom) / m);
    glVertex2f(right, bottom);
    glTexCoord2f(float(c.right) / m, float(c.top) / m);
    glVertex2f(right, top);
    glTexCoord2f(float(c.left) / m, float(c.top) / m);
    glVertex2f(left, top);
    glEnd();
    if (copy) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        sampleLevelLinearly(true);  // the mini-map shrinks the same picture
    }
    glEnable(GL_BLEND);
}

// Nothing of the world spills out of its view: not over the split line, not over the
// heads-up display (the aiming circle of a worm at the level's bottom would). The
// scissor box counts window pixels, so it follows the viewport the picture is drawn in.
static void clipToView(const Worm& v) {
    GLint port[4] = {0, 0, 1024, 768};
    glGetIntegerv(GL_VIEWPORT, port);
    float sx = float(port[2]) / 1024.0f, sy = float(port[3]) / 768.0f;
    int32_t left = int32_t(float(v.viewLeft) * sx + 0.5f), right = int32_t(float(v.viewRight) * sx + 0.5f);
    int32_t bottom = int32_t(float(v.viewBottom) * sy + 0.5f), top = int32_t(float(v.viewTop) * sy + 0.5f);
    glScissor(port[0] + left, port[1] + bottom, right - left, top - bottom);
    glEnable(GL_SCISSOR_TEST);
}

void drawPlayerView(const World& world, const Player& viewerPlayer) {
    const Worm& viewer = viewerPlayer.worm;

    // Explosions raise the shake; each drawn frame lowers it by one, down to 2.
    float sx0 = 0, sy0 = 0;
    float& shake = viewState.shake[viewer.index >= 0 && viewer.index < 8 ? viewer.index : 0];
    if (shake > 2) {
        float m = shake <= 16 ? shake : 16.0f;
        sx0 = randomNormal(viewState.randomState) * m / 2.5f;
        sy0 = randomNormal(viewState.randomState) * m / 2.5f;
        shake -= 1;
    }
    float a = wormScreenX(world, viewer) + sx0, b = wormScreenY(viewer) + sy0;
    float ox = viewer.x - a, oy = viewer.y - b;

    clipToView(viewer);
    drawTerrain(world, viewer, sx0, sy0);

    drawProjectiles(world, viewer, ox, oy);

    for (int32_t i = 0; i < world.fight.players.size(); ++i) drawRope(world.fight.players.at(i).worm, ox, oy, viewer);

    const Camera& camera = cameraOf(viewer);
    float left = float(camera.left), right = float(camera.right);
    float bottom = float(camera.bottom), top = float(camera.top);
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        const Worm& w = world.fight.players.at(i).worm;
        if (w.x - 6 > left - 16 && w.x - 6 < right && w.y - 6 > bottom - 16 && w.y - 6 < top)
            drawWormShadow(world, world.fight.players.at(i), ox, oy, viewer);
    }
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        const Worm& w = world.fight.players.at(i).worm;
        if (w.x > left - 16 && w.x < right && w.y > bottom - 16 && w.y < top) drawWorm(world, world.fight.players.at(i), ox, oy, viewer);
    }

    for (const WeaponDef* c = world.bonusCrates; c; c = c->nextCrate)
        if (insideCamera(viewer, c->crateX, c->crateY)) drawBonus(*c, ox, oy);

    BoundedArray<ScreenBox> taken;
    drawNameTags(world, viewer, ox, oy, taken);
    drawFloatingMessages(world, viewer, ox, oy, taken);

    for (int32_t i = 0; i < world.fight.players.size(); ++i) drawLaserDot(world, world.fight.players.at(i), ox, oy, viewer);

    drawParticles(world, viewer, ox, oy);

    colour(0.8f, 0.9f, 0.9f, 0.85f);
    bindTexture(whiteTexture);
    for (int32_t i = 0; i < world.fight.explosions.size(); ++i) {
        const Explosion& e = world.fight.explosions.at(i);
        if (insideCamera(viewer, e.x, e.y)) drawExplosion(e, ox, oy);
    }

    glDisable(GL_SCISSOR_TEST);
    white();
    bindTexture(whiteTexture);
    glDisable(GL_BLEND);
    drawHud(world, viewerPlayer);
}

}  // namespace zerk
