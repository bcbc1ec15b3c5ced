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

void updateCamera(Worm& w) {
    int32_t h = w.viewTop - w.viewBottom, width = w.viewRight - w.viewLeft;
    int32_t halfH = h / 2, halfW = width / 2;

    w.cameraTop = int32_t(w.y + float(halfH) + float(w.viewBottom));
    w.cameraBottom = int32_t(w.y - float(halfH) + float(w.viewBottom));
    w.cameraRight = int32_t(w.x + float(halfW));
    w.cameraLeft = int32_t(w.x - float(halfW));

    // The level is 2 x 128 + 768 = 1024 cells high: the top limit is its upper edge.
    int32_t topLimit = 2 * w.viewBottom + 768;
    if (w.cameraTop > topLimit) {
        w.cameraTop = topLimit;
        w.cameraBottom = 3 * w.viewBottom + 768 - w.viewTop;
    }
    if (w.cameraBottom < 0) {
        w.cameraBottom = 0;
        w.cameraTop = h;
    }

    int32_t mapSize = terrain.mapSize;
    if (w.cameraRight > mapSize) {
        w.cameraRight = mapSize;
        w.cameraLeft = mapSize - width;
    }
    if (w.cameraLeft < 0) {
        w.cameraLeft = 0;
        w.cameraRight = width;
    }
}

float wormScreenX(const Worm& w) {
    if (w.cameraLeft == 0) return float(w.viewLeft) + w.x;
    if (w.cameraRight == terrain.mapSize) return w.x - float(terrain.mapSize) + float(w.viewRight);
    return float((w.viewRight + w.viewLeft) / 2);
}

float wormScreenY(const Worm& w) {
    if (w.cameraBottom == 0) return float(w.viewBottom) + w.y;
    if (w.cameraTop == 2 * w.viewBottom + 768) return w.y - 768.0f + float(w.viewTop - 2 * w.viewBottom);
    return float((w.viewTop - w.viewBottom) / 2);
}

float miniMapDotAlpha(int32_t frame) { return 1.0f - 0.3f * float(frame % 3); }

int32_t clockSeconds() {
    int32_t t = settings.gameType == 1 || settings.gameType == 2 ? matchEndTick - matchTick : matchTick;
    return t / 107;
}

std::string clockText() {
    int32_t t = clockSeconds();
    std::string time = (t >= 0 && t < 60 ? "0" : "") + formatSeconds(t);
    return (settings.gameType == 1 || settings.gameType == 2 ? "Time left " : "Time ") + time;
}

static void drawMiniMap() {
    framedPanel(456.8f, 12.0f, 567.2f, 122.4f, 1.0f);
    bindTexture(whiteTexture);
    white();
    bindTexture(terrain.levelTexture.textureId);
    pictureQuad(460.8f, 16.0f, 563.2f, 118.4f);

    bindTexture(whiteTexture);
    for (int32_t i = 0; i < players.size(); ++i) {
        const Worm& w = players.at(i).worm;
        if (!w.inPlay || !(w.health > 0)) continue;
        teamColour(players.at(i).team, miniMapDotAlpha(frameCounter));
        float x = w.x / 10.0f + 460.8f, y = w.y / 10.0f + 16.0f;
        pictureQuad(x, y, x + 2, y + 2);
    }
}

void drawGameView() {
    drawMiniMap();

    updateCamera(player(0).worm);
    updateCamera(player(1).worm);
    drawPlayerView(player(0));
    // A software renderer starts filling the first view while the second is described.
    glFlush();
    drawPlayerView(player(1));

    // Explosions advance with the drawn frames, not with the match ticks.
    for (int32_t i = 0; i < explosions.size(); ++i) explosions.at(i).frame += 1;

    // Before the first match is started the menus run one in the background, untimed. The
    // clock stands in the margin over the split line, between the two views.
    if (matchStarted) {
        bindTexture(whiteTexture);
        white();
        std::string clock = clockText();
        setPen(float(int32_t(512.0f - textWidth(clock) / 2)), 753);
        drawText(clock);
    }

    bindTexture(whiteTexture);
    white();
    setPen(10, 751);
    drawText(intToText(framesPerSecond));
}

}  // namespace zerk
