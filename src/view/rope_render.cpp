/*
 * Draws a worm's rope as textured quads along its chain of segments, with a picture of the tip at
 * the hook. drawRope picks the colours from the worm's effect timers, then runs ropeBand and
 * ropeHook twice, first for the shadow and then for the rope itself. Both passes test the camera
 * with unshifted world positions, so a piece and its shadow are left out together.
 */
#include <cmath>

#include "shell/main_loop.h"
#include "shell/random.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

struct RopeColour {
    float r, g, b, a;
};

// The rope as a band 8 units wide from each point to just beyond the next, its picture
// repeating every 8 units and running on from piece to piece.
static void ropeBand(const Worm& w, float originX, float originY, const Worm& viewer, RopeColour c) {
    float u = 0;
    for (const RopeSegment* p = &w.rope.hook; p && p->next; p = p->next) {
        const RopeSegment* q = p->next;
        if (!insideCamera(viewer, p->x, p->y)) continue;
        float l = distance(p->x, p->y, q->x, q->y);
        float theta = angleDeg(p->x - q->x, p->y - q->y) + 180.0f;
        // The far corners lie l + 0.1 along the piece and 4 to each side, held as a distance r and
        // an angle beta off its line. A piece 8 long gives r of about 9.03 and beta of about 26.3
        // degrees, and uses one repeat of the picture.
        float r = std::sqrt((l + 0.1f) * (l + 0.1f) + 16.0f);
        float beta = angleDeg(l + 0.1f, 4.0f);
        float px = p->x - originX, py = p->y - originY;

        bindTexture(ropeTexture);
        glEnable(GL_BLEND);
        colour(c.r, c.g, c.b, c.a);
        glBegin(GL_QUADS);
        glTexCoord2f(u, 0);
        glVertex2f(px + 4 * cosDeg(theta - 90), py + 4 * sinDeg(theta - 90));
        glTexCoord2f(u + l * 0.125f, 0);
        glVertex2f(px + r * cosDeg(theta - beta), py + r * sinDeg(theta - beta));
        glTexCoord2f(u + l * 0.125f, 1);
        glVertex2f(px + r * cosDeg(theta + beta), py + r * sinDeg(theta + beta));
        glTexCoord2f(u, 1);
        glVertex2f(px + 4 * cosDeg(theta + 90), py + 4 * sinDeg(theta + 90));
        glEnd();
        u += l * 0.125f;
    }
}

static void ropeHook(const Worm& w, float originX, float originY, const Worm& viewer, RopeColour c) {
    const RopeSegment& hook = w.rope.hook;
    if (!insideCamera(viewer, hook.x, hook.y)) return;
    // The tip points away from the next segment, or away from a spot 9 units in from the worm's
    // position when the hook is the whole chain.
    float phi = hook.next ? angleDeg(hook.x - hook.next->x, hook.y - hook.next->y)
                          : angleDeg(hook.x - (w.x + 9), hook.y - (w.y + 9));
    bindTexture(whiteTexture);
    colour(c.r, c.g, c.b, c.a);
    bindTexture(ropeTipTexture);
    glEnable(GL_BLEND);
    static const float turn[4] = {-135, -45, 45, 135};
    static const float texS[4] = {0, 1, 1, 0}, texT[4] = {0, 0, 1, 1};
    const float r = std::sqrt(2.0f) * 8.0f;
    float hx = hook.x - originX, hy = hook.y - originY;
    glBegin(GL_QUADS);
    for (int32_t k = 0; k < 4; ++k) {
        glTexCoord2f(texS[k], texT[k]);
        glVertex2f(hx + r * cosDeg(phi + turn[k]), hy + r * sinDeg(phi + turn[k]));
    }
    glEnd();
}

void drawRope(const Worm& w, float originX, float originY, const Worm& viewer) {
    if (w.rope.ropeTicks == 0 || !w.inPlay || !(w.health > 0) || !visibleTo(w, viewer)) return;
    float v = float(effectBlink(w.invisibleFrames, frameCounter));
    float g = float(effectBlink(w.invincibleFrames, frameCounter));

    // While the invisibility blink is on, v is 1: the shadow's opacity drops from 0.4 to 0.1 and
    // the rope's from 1 to 0.2.
    RopeColour shadow = {0, 0, 0, 0.4f - 0.3f * v};
    // Origins are subtracted from positions, so adding 5 here moves the shadow by -5 on both axes.
    ropeBand(w, originX + 5, originY + 5, viewer, shadow);
    ropeHook(w, originX + 5, originY + 5, viewer, shadow);

    RopeColour tint = {1 - 0.5f * g, 1 - 0.5f * g, 1, 1 - 0.8f * v};
    ropeBand(w, originX, originY, viewer, tint);
    ropeHook(w, originX, originY, viewer, tint);
}

}  // namespace zerk
