#include "match/world.h"
#include "match/match.h"
#include "setup/settings.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

static BoundedArray<Rgb> fixedTeamColours() {
    const Rgb table[8] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},     {200, 200, 0},
                          {200, 0, 200}, {0, 200, 200}, {150, 150, 150}, {255, 255, 255}};
    BoundedArray<Rgb> colours(8);
    for (int32_t t = 0; t < 8; ++t) colours.at(t) = table[t];
    return colours;
}

// Start-up writes the same colours again; having them from the first instant keeps the
// drawing right in tests and tools that skip start-up.
BoundedArray<Rgb> teamColours = fixedTeamColours();
BoundedArray<int32_t> flameOffsetX(16);
BoundedArray<int32_t> flameOffsetY(16);


void teamColour(int32_t team, float alpha) {
    const Rgb& c = teamColours.at(team);
    colour(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, alpha);
}

// Uses whatever texture and colour are current, and opens its own glBegin, so it must not be
// called inside another run.
void pictureQuad(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glEnd();
}

void visiblePictureQuad(float left, float bottom, float right, float top, const VisibleArea& a) {
    float w = right - left, h = top - bottom;
    float x0 = left + w * a.left, x1 = left + w * a.right, y0 = bottom + h * a.bottom, y1 = bottom + h * a.top;
    glBegin(GL_QUADS);
    glTexCoord2f(a.left, a.bottom);
    glVertex2f(x0, y0);
    glTexCoord2f(a.right, a.bottom);
    glVertex2f(x1, y0);
    glTexCoord2f(a.right, a.top);
    glVertex2f(x1, y1);
    glTexCoord2f(a.left, a.top);
    glVertex2f(x0, y1);
    glEnd();
}

void filledQuad(float left, float bottom, float right, float top) {
    bindTexture(whiteTexture);
    pictureQuad(left, bottom, right, top);
}

void framedPanel(float left, float bottom, float right, float top, float alpha) {
    // An opaque panel needs no blending, which the software renderer pays for per pixel;
    // the frame is four strips rather than a filled rectangle drawn over.
    if (alpha < 1.0f)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    colour(0.42f, 0.47f, 0.58f, alpha);
    filledQuad(left, bottom, right, bottom + 1);
    filledQuad(left, top - 1, right, top);
    filledQuad(left, bottom + 1, left + 1, top - 1);
    filledQuad(right - 1, bottom + 1, right, top - 1);
    colour(0.06f, 0.07f, 0.10f, alpha);
    filledQuad(left + 1, bottom + 1, right - 1, top - 1);
    glEnable(GL_BLEND);
}

void darkenScreen() {
    glEnable(GL_BLEND);
    colour(0, 0, 0, 0.8f);
    filledQuad(0, 0, 1024, 768);
}

ViewState viewState;

static Camera& cameraSlot(const Worm& w) {
    static Camera nowhere;
    if (w.index < 0 || w.index >= 8) return nowhere = Camera{};
    return viewState.cameras[w.index];
}

const Camera& cameraOf(const Worm& w) { return cameraSlot(w); }

void updateCamera(const World& world, const Worm& w) {
    Camera& c = cameraSlot(w);
    int32_t h = w.viewTop - w.viewBottom, width = w.viewRight - w.viewLeft;
    int32_t halfH = h / 2, halfW = width / 2;

    c.top = int32_t(w.y + float(halfH) + float(w.viewBottom));
    c.bottom = int32_t(w.y - float(halfH) + float(w.viewBottom));
    c.right = int32_t(w.x + float(halfW));
    c.left = int32_t(w.x - float(halfW));

    // The level is 2 x 128 + 768 = 1024 cells high: the top limit is its upper edge.
    int32_t topLimit = 2 * w.viewBottom + 768;
    if (c.top > topLimit) {
        c.top = topLimit;
        c.bottom = 3 * w.viewBottom + 768 - w.viewTop;
    }
    if (c.bottom < 0) {
        c.bottom = 0;
        c.top = h;
    }

    int32_t mapSize = world.level.mapSize;
    if (c.right > mapSize) {
        c.right = mapSize;
        c.left = mapSize - width;
    }
    if (c.left < 0) {
        c.left = 0;
        c.right = width;
    }
}

float wormScreenX(const World& world, const Worm& w) {
    const Camera& c = cameraOf(w);
    if (c.left == 0) return float(w.viewLeft) + w.x;
    if (c.right == world.level.mapSize) return w.x - float(world.level.mapSize) + float(w.viewRight);
    return float((w.viewRight + w.viewLeft) / 2);
}

float wormScreenY(const Worm& w) {
    const Camera& c = cameraOf(w);
    if (c.bottom == 0) return float(w.viewBottom) + w.y;
    if (c.top == 2 * w.viewBottom + 768) return w.y - 768.0f + float(w.viewTop - 2 * w.viewBottom);
    return float((w.viewTop - w.viewBottom) / 2);
}

// An explosion's animation frame counts the ticks since it went off (1 in its own tick),
// so the ones this view has not seen yet are those younger than the ticks since it last
// looked. A match put back to an earlier tick has none new until it passes that tick again.
void shakeForNewExplosions(const World& world) {
    int32_t ticks = world.matchTick - viewState.lastTickSeen;
    if (world.matchTick < viewState.lastTickSeen) viewState.lastTickSeen = world.matchTick;
    if (ticks <= 0) return;
    for (int32_t i = 0; i < world.fight.explosions.size(); ++i) {
        const Explosion& e = world.fight.explosions.at(i);
        if (e.frame > ticks) continue;
        for (int32_t k = 0; k < 2; ++k)
            if (insideCamera(player(world.fight, k).worm, e.x, e.y)) {
                float& shake = viewState.shake[k];
                shake += e.size / 15.0f;
                shake = std::min(shake, 24.0f);
            }
    }
    viewState.lastTickSeen = world.matchTick;
}

// The dots flicker through alpha 1.0, 0.7 and 0.4 on successive frames.
float miniMapDotAlpha(int32_t frame) { return 1.0f - 0.3f * float(frame % 3); }

int32_t clockSeconds(const World& world) {
    int32_t t = world.settings.gameType == 1 || world.settings.gameType == 2 ? world.matchEndTick - world.matchTick : world.matchTick;
    return t / 107;
}

std::string clockText(const World& world) {
    int32_t t = clockSeconds(world);
    std::string time = (t >= 0 && t < 60 ? "0" : "") + formatSeconds(t);
    return (world.settings.gameType == 1 || world.settings.gameType == 2 ? "Time left " : "Time ") + time;
}

static void drawMiniMap(const World& world) {
    framedPanel(456.8f, 12.0f, 567.2f, 122.4f, 1.0f);
    bindTexture(whiteTexture);
    white();
    bindTexture(levelTextureName);
    pictureQuad(460.8f, 16.0f, 563.2f, 118.4f);

    bindTexture(whiteTexture);
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        const Worm& w = world.fight.players.at(i).worm;
        if (!w.inPlay || !(w.health > 0)) continue;
        teamColour(world.fight.players.at(i).team, miniMapDotAlpha(frameCounter));
        float x = w.x / 10.0f + 460.8f, y = w.y / 10.0f + 16.0f;
        pictureQuad(x, y, x + 2, y + 2);
    }
}

void drawGameView(const World& world) {
    drawMiniMap(world);

    // The cameras of the last frame decide which views the new explosions shake.
    shakeForNewExplosions(world);
    updateCamera(world, player(world.fight, 0).worm);
    updateCamera(world, player(world.fight, 1).worm);
    drawPlayerView(world, player(world.fight, 0));
    // A software renderer starts filling the first view while the second is described.
    glFlush();
    drawPlayerView(world, player(world.fight, 1));

    // Before the first match is started the menus run one in the background, untimed. The
    // clock stands in the margin over the split line, between the two views.
    if (world.matchStarted) {
        bindTexture(whiteTexture);
        white();
        std::string clock = clockText(world);
        setPen(float(int32_t(512.0f - textWidth(clock) / 2)), 753);
        drawText(clock);
    }

    bindTexture(whiteTexture);
    white();
    setPen(10, 751);
    drawText(intToText(framesPerSecond));
}

}  // namespace zerk
