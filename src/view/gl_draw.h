// The few immediate-mode calls every screen repeats, and the drawing routines of the
// things inside a player view. Only the view's own files include this.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "match/world.h"
#include "match/match.h"
#include "shell/gl_bridge.h"
#include "shell/textures.h"
#include "terrain/particles.h"
#include "view/view.h"
#include "weapons/projectiles.h"

namespace zerk {

inline void bindTexture(uint32_t texture) { bindForDrawing(texture); }
inline void colour(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
inline void white() { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }
void teamColour(int32_t team, float alpha);  // the team's colour, bytes / 255

// A picture upright over a rectangle: texture (0, 0) at the lower-left corner.
void pictureQuad(float left, float bottom, float right, float top);
// The same cut to the picture's visible area (shell/textures.h): the same pixels, less to fill.
void visiblePictureQuad(float left, float bottom, float right, float top, const VisibleArea& area);
// An untextured rectangle in the current colour (binds whiteTexture).
void filledQuad(float left, float bottom, float right, float top);
// A panel of the heads-up display: a dark fill with a light frame of one unit.
void framedPanel(float left, float bottom, float right, float top, float alpha);
void darkenScreen();  // the black veil of alpha 0.8 the menus draw over the match

// What the menus share: text centred on x, a dark panel with a thin light frame, and the
// one line at the bottom of a menu that says which keys do what there.
void centredText(float x, float y, const std::string& text);
void framedPanel(float left, float bottom, float right, float top);
void drawKeyHint(const std::string& hint);

void drawProjectiles(const World& world, const Worm& viewer, float originX, float originY);  // those the camera holds
void drawRope(const Worm& w, float originX, float originY, const Worm& viewer);
void drawWormShadow(const World& world, const Player& p, float originX, float originY, const Worm& viewer);
void drawWorm(const World& world, const Player& p, float originX, float originY, const Worm& viewer);
void drawLaserDot(const World& world, const Player& p, float originX, float originY, const Worm& viewer);
void drawBonus(const WeaponDef& crate, float originX, float originY);
// The name tags of the worms in this view (when userSettings.nameTags), drawn over all of
// them and kept clear of each other; taken gets the boxes of the worms and their tags.
void drawNameTags(const World& world, const Worm& viewer, float originX, float originY, BoundedArray<ScreenBox>& taken);
// The view's floating texts, stacked clear of each other and of what is taken, inside the view.
void drawFloatingMessages(const World& world, const Worm& viewer, float originX, float originY, BoundedArray<ScreenBox>& taken);
// The particles the viewer's camera holds, blended, in one draw of plain-colour squares.
void drawParticles(const World& world, const Worm& viewer, float originX, float originY);
void drawExplosion(const Explosion& e, float originX, float originY);

// Whether the viewer sees this worm at all: an invisible worm shows only in its own view.
inline bool visibleTo(const Worm& w, const Worm& viewer) {
    return w.invisibleFrames <= 0 || w.index == viewer.index;
}

}  // namespace zerk

namespace zerk {

// Where the four corners of the held weapon's 64 x 64 picture go around the pivot, turned
// by the aim and the swing and mirrored by the facing.
struct Point {
    float x, y;
};
void weaponQuadCorners(const Worm& w, float pivotX, float pivotY, Point corners[4]);

}  // namespace zerk
