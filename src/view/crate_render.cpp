/*
 * Draws one crate relative to the view's origin, with its blinking, its fade and, where it has
 * one, its parachute, each picture over its own shadow.
 */
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"

namespace zerk {

// A crate blinks ever faster as its life runs out and fades in its last 250 frames.
static bool crateShown(int32_t life, int32_t frame) {
    if (life <= 0) return false;
    if (life < 700) return frame % 2 == 0;
    // Shows two frames of every four, against every other frame below 700.
    if (life < 1200) return frame % 4 == 2 || frame % 4 == 3;
    return true;
}

static uint32_t cratePicture(const WeaponDef& crate) {
    if (crate.name != "health") return boxTexture;
    if (crate.ammo < 36) return healthTextureA;
    if (crate.ammo < 58) return healthTextureB;
    return healthTextureC;
}

void drawBonus(const WeaponDef& crate, float originX, float originY) {
    int32_t life = crate.crateLife;
    if (!crateShown(life, frameCounter)) return;
    float a = life < 250 ? float(life) / 250.0f : 1.0f;
    // Both the position and the difference are cut to whole numbers, so the picture sits on whole
    // units.
    float x = float(int32_t(float(int32_t(crate.crateX)) - originX));
    float y = float(int32_t(float(int32_t(crate.crateY)) - originY));
    glEnable(GL_BLEND);

    if (crate.crateParachute >= 90) {
        bindTexture(parachuteTexture);
        // The shadow is the same picture in black, six units left and down, and must be drawn
        // first so that the coloured one covers it.
        colour(0, 0, 0, 0.4f * a);
        pictureQuad(x - 14, y - 1, x + 2, y + 15);
        colour(1, 1, 1, a);
        pictureQuad(x - 8, y + 5, x + 8, y + 21);
    }

    bindTexture(cratePicture(crate));
    colour(0, 0, 0, 0.4f * a);
    pictureQuad(x - 14, y - 14, x + 2, y + 2);
    colour(1, 1, 1, a);
    pictureQuad(x - 8, y - 8, x + 8, y + 8);
    white();
}

}  // namespace zerk
