#include <cmath>

#include "match/world.h"
#include "match/match.h"
#include "setup/settings.h"
#include "setup/user_settings.h"
#include "shell/game_settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

static const float pi = 3.14159265358979f;

static void turnedCorners(const Worm& w, float pivotX, float pivotY, const Point offsets[4], Point corners[4]) {
    float d = 90.0f * (-1.0f - cosDeg(float(w.swing)));
    for (int32_t k = 0; k < 4; ++k) {
        float r = std::sqrt(offsets[k].x * offsets[k].x + offsets[k].y * offsets[k].y);
        float phi = w.aimAngle + angleDeg(offsets[k].x, offsets[k].y) - d - 180.0f;
        corners[k] = {pivotX + float(w.facing) * r * cosDeg(phi), pivotY + r * sinDeg(phi)};
    }
}

void weaponQuadCorners(const Worm& w, float pivotX, float pivotY, Point corners[4]) {
    static const Point offsets[4] = {{45, 53}, {-19, 53}, {-19, -11}, {45, -11}};
    turnedCorners(w, pivotX, pivotY, offsets, corners);
}

// The picture's column u (0..1) lies 64 u - 19 from the pivot and its row t at 53 - 64 t
// (s runs from -1 to 0, mirrored); the quad is cut to the picture's visible area.
static void weaponQuad(const Worm& w, float pivotX, float pivotY, const VisibleArea& a) {
    const Point offsets[4] = {{64 * a.right - 19, 53 - 64 * a.bottom}, {64 * a.left - 19, 53 - 64 * a.bottom},
                              {64 * a.left - 19, 53 - 64 * a.top}, {64 * a.right - 19, 53 - 64 * a.top}};
    const float texS[4] = {a.right - 1, a.left - 1, a.left - 1, a.right - 1};
    const float texT[4] = {a.bottom, a.bottom, a.top, a.top};
    Point c[4];
    turnedCorners(w, pivotX, pivotY, offsets, c);
    glBegin(GL_POLYGON);
    for (int32_t k = 0; k < 4; ++k) {
        glTexCoord2f(texS[k], texT[k]);
        glVertex2f(c[k].x, c[k].y);
    }
    glEnd();
}

static uint32_t heldWeaponTexture(const Worm& w) {
    if (w.weaponSlot == 0) return characters.at(w.character).meleeTexture;
    return w.inventory.at(w.weaponSlot).picture;
}

// Facing 1 mirrors the picture, with 0.99 on the left edge and 0.01 on the right. Facing -1 runs
// from -0.99 to 0.01, which under repeat wrapping shows it unmirrored.
static void bodyPolygon(const Worm& w, float sx, float sy) {
    float f = float(w.facing);
    bindTexture(characters.at(w.character).wormTexture);
    glBegin(GL_POLYGON);
    glTexCoord2f(0.99f * f, 0);
    glVertex2f(sx - 7, sy - 7);
    glTexCoord2f(0.01f, 0.01f);
    glVertex2f(sx + 25, sy - 7);
    glTexCoord2f(0.01f, 0.99f);
    glVertex2f(sx + 25, sy + 25);
    glTexCoord2f(0.99f * f, 0.99f);
    glVertex2f(sx - 7, sy + 25);
    glEnd();
}

// The flames of a burning worm: one copy per 50 of burn, at most 16, scattered by the
// start-up tables. The frame of copy k comes from the pass.
static void flameCopies(const Worm& w, float sx, float sy, bool shadowPass) {
    // A burn of 120 gives n = 2.4 and so three copies, k = 0 to 2.
    float n = w.burn / 50.0f;
    float f = float(w.facing);
    for (int32_t k = 0; float(k) < n && k < 16; ++k) {
        // Shadow copies share one frame. In the normal pass copy k runs k pictures ahead: at
        // frameCounter 12, copies 0, 1 and 2 show frames 2, 3 and 4.
        int32_t frame = shadowPass ? (frameCounter / 2) % 16 : ((frameCounter + 6 * k) / 6) % 15;
        bindTexture(flameFrames.at(frame));
        float dx = f * float(flameOffsetX.at(k)), dy = float(flameOffsetY.at(k));
        glBegin(GL_POLYGON);
        glTexCoord2f(f, 0);
        glVertex2f(sx - 7 + dx, sy - 7 + dy);
        glTexCoord2f(0, 0);
        glVertex2f(sx + 25 + dx, sy - 7 + dy);
        glTexCoord2f(0, 1);
        glVertex2f(sx + 25 + dx, sy + 25 + dy);
        glTexCoord2f(f, 1);
        glVertex2f(sx - 7 + dx, sy + 25 + dy);
        glEnd();
    }
}

// With safe spawns the protection after a respawn shows: the worm and its shadow blink, six
// frames faint and six whole, for as long as it cannot be hurt.
static float protectionBlink(const World& world, const Worm& w) {
    return world.settings.safeSpawns && w.invincibleFrames > 0 && (frameCounter / 6) % 2 == 1 ? 0.3f : 1.0f;
}

static bool drawable(const Worm& w, const Worm& viewer) {
    return w.inPlay && w.health > 0 && visibleTo(w, viewer);
}

void drawWormShadow(const World& world, const Player& p, float originX, float originY, const Worm& viewer) {
    const Worm& w = p.worm;
    if (!drawable(w, viewer)) return;
    float v = float(effectBlink(w.invisibleFrames, frameCounter));
    float sx = w.x - originX - 6, sy = w.y - originY - 6;

    bindTexture(whiteTexture);
    glEnable(GL_BLEND);
    colour(0, 0, 0, protectionBlink(world, w) * (0.4f - 0.3f * v));
    bodyPolygon(w, sx, sy);

    uint32_t weapon = heldWeaponTexture(w);
    bindTexture(weapon);
    weaponQuad(w, float(int32_t(sx + 9 - 10 * float(w.facing))), float(int32_t(sy)), visibleArea(weapon));

    flameCopies(w, sx, sy, true);
}

static void drawCrosshair(const Player& p, float sx, float sy, float v) {
    const Worm& w = p.worm;
    float f = float(w.facing);
    colour(1, 1, 1, 1 - 0.8f * v);
    // The same point where launchProjectile starts a shot; while the rope key is held, the worm's
    // middle is used instead.
    float bx = sx + 9 - 9 * f, by = sy + 6;
    if (isKeyDown(p.keys[ShootRopeKey])) {
        bx = sx + 9;
        by = sy + 9;
    }
    float x = bx + 50 * f * cosDeg(w.aimAngle), y = by + 50 * sinDeg(w.aimAngle);
    drawTexturedQuad(int32_t(y - 4), int32_t(y + 4), int32_t(x - 4), int32_t(x + 4), targetTexture);
}

// The name tag: "Player 1" for the humans, "CPU 3" for the computer players, on a plate in
// the team's colour just over the worm's head.
static constexpr float tagScale = 0.85f, tagGap = 2.0f, tagPadding = 2.0f;

static std::string tagText(const World& world, const Player& p) {
    // The player's own slot, whatever place a view that follows it lends its worm; a
    // human of a network match may stand on any slot.
    int32_t slot = p.worm.index;
    for (int32_t i = 0; i < world.fight.players.size(); ++i)
        if (&world.fight.players.at(i) == &p) slot = i;
    return (isHumanSlot(world.humanSlots, slot) ? "Player " : "CPU ") + intToText(slot + 1);
}

static ScreenBox tagBox(const World& world, const Player& p, float sx, float sy) {
    float saved = textRenderer.textScale;
    textRenderer.textScale = tagScale;
    float width = textWidth(tagText(world, p)) + 2 * tagPadding;
    textRenderer.textScale = saved;
    float height = float(textRenderer.cellHeight) * tagScale + 2 * tagPadding;
    float left = float(int32_t(sx + 9 - width / 2)), bottom = sy + 22 + tagGap;
    return {left, bottom, left + width, bottom + height};
}

// How much higher the marks over the head go to stay clear of the tag.
static float headroom(const World& world, const Player& p, float sx, float sy) {
    if (!userSettings.nameTags) return 0;
    ScreenBox t = tagBox(world, p, sx, sy);
    return t.top - (sy + 25) + 2;
}

static void drawNameTag(const World& world, const Player& p, const ScreenBox& t, float v) {
    float a = 1 - 0.8f * v;
    bindTexture(whiteTexture);
    colour(0, 0, 0, 0.5f * a);
    filledQuad(t.left + 1, t.bottom - 1, t.right + 1, t.top - 1);
    // The font's letters carry a dark edge, so dark letters on a light plate run together:
    // a light team colour gets a deeper plate of its own hue instead, under white letters.
    const Rgb& c = teamColours.at(p.team);
    bool light = 0.3f * float(c.red) + 0.59f * float(c.green) + 0.11f * float(c.blue) > 120.0f;
    float k = light ? 0.5f / 255.0f : 1.0f / 255.0f;
    colour(float(c.red) * k, float(c.green) * k, float(c.blue) * k, 0.85f * a);
    filledQuad(t.left, t.bottom, t.right, t.top);
    colour(1, 1, 1, a);
    textRenderer.textScale = tagScale;
    setPen(t.left + tagPadding, t.bottom + tagPadding);
    drawText(tagText(world, p));
    textRenderer.textScale = 1;
}

// A human's own worm in its own view: a white pointer bobbing over its head, edged in the
// team's colour, always there.
static void drawOwnMarker(const Player& p, float sx, float sy, float lift, float v) {
    float bob = 2.0f * std::sin(float(frameCounter) * 0.12f);
    float tip = sy + 28 + lift + bob, x = sx + 9;
    bindTexture(whiteTexture);
    teamColour(p.team, 1 - 0.8f * v);
    glBegin(GL_POLYGON);
    glVertex2f(x, tip - 2);
    glVertex2f(x - 9, tip + 10);
    glVertex2f(x + 9, tip + 10);
    glEnd();
    colour(1, 1, 1, 1 - 0.8f * v);
    glBegin(GL_POLYGON);
    glVertex2f(x, tip + 1);
    glVertex2f(x - 6, tip + 9);
    glVertex2f(x + 6, tip + 9);
    glEnd();
}

// A worm that has not moved for a while gets a pulsing pointer in its team's colour.
static void drawTeamMarker(const World& world, const Player& p, float sx, float sy, float lift, float v) {
    if (p.idleFrames <= 300) return;
    bindTexture(whiteTexture);
    float pulse = 1.0f - 0.25f * (std::sin(float(world.matchTick) * pi / 10.0f) + 1.0f);
    teamColour(p.team, pulse * (1 - 0.8f * v));
    glBegin(GL_POLYGON);
    glVertex2f(sx + 9, sy + 36 + lift);
    glVertex2f(sx - 2, sy + 43 + lift);
    glVertex2f(sx + 20, sy + 43 + lift);
    glEnd();
}

// A view follows a human's worm (in a network match any slot a human drives).
static bool ownWormInOwnView(const Worm& w, const Worm& viewer) {
    return w.index == viewer.index && isHumanSlot(w.index);
}

// Seconds of air left above a diving worm, then a blinking warning while the head is wet.
static void drawAirLeft(const World& world, const Worm& w, float sx, float sy0, float lift, float v) {
    float sy = sy0 + lift;
    bindTexture(whiteTexture);
    colour(1, 1, 1, 1 - 0.8f * v);
    if (w.underwaterFrames <= 10) return;
    textRenderer.textScale = 1;
    int32_t s = 5 - w.underwaterFrames / 107;
    if (s >= 1) {
        setPen(sx + 4, sy + 26);
        drawText(intToText(s));
        return;
    }
    uint8_t c1 = cellAt(world.level, int32_t(w.x + 9), int32_t(w.y + 20));
    uint8_t c0 = cellAt(world.level, int32_t(w.x + 9), int32_t(w.y + 19));
    if (c1 == Water || (c0 == Water && c1 != Empty)) {
        if (frameCounter % 8 <= 4) {
            colour(1, 0.5f, 0.5f, 1 - 0.8f * v);
            setPen(sx + 4, sy + 28);
            drawText("!");
        }
    } else {
        setPen(sx + 4, sy + 26);
        drawText(intToText(s));
    }
}

void drawWorm(const World& world, const Player& p, float originX, float originY, const Worm& viewer) {
    const Worm& w = p.worm;
    if (!drawable(w, viewer)) return;
    float v = float(effectBlink(w.invisibleFrames, frameCounter));
    float g = float(effectBlink(w.invincibleFrames, frameCounter));
    float sx = w.x - originX, sy = w.y - originY;
    float shown = protectionBlink(world, w);

    bindTexture(whiteTexture);
    glEnable(GL_BLEND);
    colour(1 - 0.5f * g, 1 - 0.5f * g, 1, shown * (1 - 0.8f * v));
    bodyPolygon(w, sx, sy);

    drawCrosshair(p, sx, sy, v);

    colour(1 - 0.5f * g, 1 - 0.5f * g, 1, shown * (1 - 0.8f * v));
    uint32_t weapon = heldWeaponTexture(w);
    bindTexture(weapon);
    if (weapon) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    weaponQuad(w, sx + 9 - 10 * float(w.facing), sy, visibleArea(weapon));

    colour(1, 1, 1, 1 - 0.8f * v);
    flameCopies(w, sx, sy, false);

    float lift = headroom(world, p, sx, sy);
    if (ownWormInOwnView(w, viewer))
        drawOwnMarker(p, sx, sy, lift, v);
    else
        drawTeamMarker(world, p, sx, sy, lift, v);
    drawAirLeft(world, w, sx, sy, ownWormInOwnView(w, viewer) ? lift + 14 : lift, v);
}

static bool wormMarkBox(const World& world, const Player& p, float originX, float originY, const Worm& viewer, ScreenBox& box) {
    const Worm& w = p.worm;
    if (!drawable(w, viewer) || !insideCamera(viewer, w.x + 9, w.y + 9)) return false;
    float sx = w.x - originX, sy = w.y - originY;
    float top = sy + 25 + headroom(world, p, sx, sy) + (ownWormInOwnView(w, viewer) ? 12 : 0);
    box = {sx - 3, sy - 3, sx + 21, top};
    return true;
}

void drawNameTags(const World& world, const Worm& viewer, float originX, float originY, BoundedArray<ScreenBox>& taken) {
    ScreenBox area{float(viewer.viewLeft) + 1.0f, float(viewer.viewBottom) + 1.0f, float(viewer.viewRight) - 1.0f,
                   float(viewer.viewTop) - 1.0f};
    BoundedArray<ScreenBox> tags;
    glEnable(GL_BLEND);
    for (int32_t i = 0; i < world.fight.players.size(); ++i) {
        const Player& p = world.fight.players.at(i);
        ScreenBox body;
        if (!wormMarkBox(world, p, originX, originY, viewer, body)) continue;
        taken.append(body);
        if (!userSettings.nameTags) continue;
        // Worms side by side would write their tags over each other: a later tag steps
        // aside, up or down, to the nearest free place.
        ScreenBox t = tagBox(world, p, p.worm.x - originX, p.worm.y - originY);
        if (!stackBox(t, tags, area)) continue;
        tags.append(t);
        drawNameTag(world, p, t, float(effectBlink(p.worm.invisibleFrames, frameCounter)));
    }
    for (int32_t i = 0; i < tags.size(); ++i) taken.append(tags.at(i));
}

// The aiming dot of a laser-sight weapon: a ray from the muzzle to the first solid cell or
// worm, stepped 2 cells at a time. It shows in both views, even for an invisible worm.
void drawLaserDot(const World& world, const Player& p, float originX, float originY, const Worm& viewer) {
    const Worm& w = p.worm;
    if (p.leftMatch || !(w.inPlay || isHumanSlot(w.index))) return;
    if (w.weaponSlot == 0 || w.inventory.at(w.weaponSlot).laserSight == 0) return;

    float size = float(world.level.mapSize);
    float dx = 2 * float(w.facing) * cosDeg(w.aimAngle), dy = 2 * sinDeg(w.aimAngle);
    float lx = w.x + 9 - 9 * float(w.facing), ly = w.y + 6;
    uint8_t cell = 0;
    while (lx >= 0 && ly >= 0 && lx < size && ly < size) {
        cell = cellAtPoint(world.level, lx, ly);
        if (cell > 2 && cell != PlayerCell + w.index) break;
        cell = 0;
        lx += dx;
        ly += dy;
    }

    float f = cell >= PlayerCell ? 1.0f : 0.0f;
    bindTexture(whiteTexture);
    colour(0.7f * f, 0, 0, 1);
    if (!insideCamera(viewer, lx, ly)) return;
    float x = lx - originX, y = ly - originY;
    glBegin(GL_POLYGON);
    glVertex2f(x - 2, y - 2);
    glVertex2f(x + 1 + f, y - 2);
    glVertex2f(x + 1 + f, y + 1 + f);
    glVertex2f(x - 2, y + 1 + f);
    glEnd();
}

}  // namespace zerk
