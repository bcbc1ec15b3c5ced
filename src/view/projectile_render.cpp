/*
 * Draws a projectile as a 32 x 32 picture turned along its velocity, over a darkened copy offset
 * by -6 on both axes as its shadow; one past its lifetime is skipped.
 */
#include <cmath>

#include "shell/random.h"
#include "view/gl_draw.h"

namespace zerk {

// Projectile pictures are stored pointing left; the mirrored s coordinates turn them to
// point along the flight.
static void flightQuad(float cx, float cy, float a, float shift) {
    static const float turn[4] = {225, -45, 45, 135};
    static const float texS[4] = {0, -1, -1, 0}, texT[4] = {0, 0, 1, 1};
    // Half the diagonal of the square, about 22.6, which puts the corners 16 units from the centre
    // on both axes when a is 0.
    const float r = std::sqrt(2.0f) * 16.0f;
    glBegin(GL_QUADS);
    for (int32_t k = 0; k < 4; ++k) {
        float b = a + turn[k];
        glTexCoord2f(texS[k], texT[k]);
        glVertex2f(cx + r * cosDeg(b) + shift, cy + r * sinDeg(b) + shift);
    }
    glEnd();
}

void drawProjectile(const Projectile& p, float originX, float originY) {
    if (p.age > p.lifetime) return;
    float a = p.fixedOrientation != 0 ? 0.0f : angleDeg(p.vx, p.vy);
    float cx = p.x - originX, cy = p.y - originY;

    colour(0, 0, 0, 0.4f * p.opacity);
    bindTexture(p.picture);
    flightQuad(cx, cy, a, -6);

    glEnable(GL_BLEND);
    colour(1, 1, 1, p.opacity);
    flightQuad(cx, cy, a, 0);
}

}  // namespace zerk
