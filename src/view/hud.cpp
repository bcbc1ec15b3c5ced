/*
 * Draws one player's heads-up display: a panel of statistics at the foot of the view, a health bar
 * across its upper part, and a weapon panel on demand. drawHud is the way in and paints back to
 * front, so later pieces cover earlier ones. weaponPanelCells decides which inventory slots get a
 * place, and the panel's drawing turns those places into screen rectangles. The match is only
 * read; what carries over between steps is OpenGL state and textRenderer.textScale, which has to
 * be back at 1 before the next step measures or draws text.
 */
#include "match/world.h"
#include "match/match.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

// Packs the slots worth showing without gaps: each skipped slot moves the later ones one place
// forward, so a cell carries its slot number for finding the weapon again. Slot 0 is kept whatever
// its ammo, which gives the panel at least one cell when maxWeapons is 1 or more.
BoundedArray<PanelCell> weaponPanelCells(const World& world, const Player& p, int32_t viewerIndex) {
    BoundedArray<PanelCell> cells;
    int32_t hidden = 0;
    for (int32_t i = 0; i < world.settings.maxWeapons; ++i) {
        const WeaponDef& w = p.worm.inventory.at(i);
        if (i >= 1 && (w.name == "empty" || w.ammo == 0)) {
            hidden += 1;
            continue;
        }
        int32_t at = i - hidden;
        // Ten cells fill a column, and columns after the first start two rows higher. The
        // thirteenth visible slot has at = 12, so column 1 and row 4; for viewer 0 its left edge
        // is 64 + 23 = 87.
        int32_t column = at / 10;
        int32_t row = at >= 10 ? at % 10 + 2 : at % 10;
        cells.append({i, 502 * viewerIndex + 64 * column + 23, row});
    }
    return cells;
}

// Pictures of 25 x 25 every 30 units from x 80; ten or more show one picture and a count.
static void pictureRow(int32_t n, int32_t count, const BoundedArray<int32_t>* victims, int32_t ownCharacter) {
    int32_t shown = count >= 10 ? 1 : count;
    for (int32_t k = 1; k <= shown; ++k) {
        int32_t character = ownCharacter;
        // The single picture of a long row is the last victim counted: for count 12 it is entry
        // 11. The list must hold at least count entries.
        if (victims) character = victims->at(count >= 10 ? count - 1 : k - 1);
        bindTexture(characters.at(character).wormTexture);
        float x = float(560 * n + 30 * k + 50);
        glBegin(GL_POLYGON);
        glTexCoord2f(0, 0);
        glVertex2f(x, 5);
        glTexCoord2f(1, 0);
        glVertex2f(x + 25, 5);
        glTexCoord2f(1, 1);
        glVertex2f(x + 25, 30);
        glTexCoord2f(0, 1);
        glVertex2f(x, 30);
        glEnd();
    }
    if (count >= 10) {
        setPen(float(560 * n + 110), 5);
        drawText("x " + intToText(count));
    }
}

// The selected weapon's name, and what it has left, beside the panel.
static void weaponLabel(const Player& p, float left, float bottom, float rightLimit) {
    const Worm& w = p.worm;
    const WeaponDef& weapon = w.inventory.at(w.weaponSlot);
    const Character& c = characters.at(w.character);
    std::string name = weapon.name == "melee" ? c.meleeName : weapon.name;
    std::string line = hudWeaponText(weapon, c);
    // hudWeaponText starts with this same name, so cutting it and the spaces after it leaves the
    // second line: "Ammo: 12  loading: 40%", for example. The size test keeps substr from being
    // called when nothing follows the name.
    std::string detail = line.size() > name.size() ? line.substr(line.find_first_not_of(' ', name.size())) : "";

    // Each line is measured at the scale it is drawn with, because textWidth depends on textScale.
    // The wider of the two sets the label's width.
    textRenderer.textScale = 1;
    float width = textWidth(name);
    textRenderer.textScale = 0.75f;
    float detailWidth = textWidth(detail);
    textRenderer.textScale = 1;
    if (detailWidth > width) width = detailWidth;
    width += 12;
    // A label that would run past the view slides left instead, over the weapon cells if need be;
    // it is drawn after them and is opaque.
    if (left + width > rightLimit) left = rightLimit - width;
    // Without a second line (the melee weapon) the label is one line high.
    float lower = detail.empty() ? bottom + 21 : bottom + 6, top = bottom + 46;
    framedPanel(left, lower, left + width, top, 1.0f);

    white();
    setPen(left + 6, bottom + 26);
    drawText(name);
    colour(0.8f, 0.85f, 0.95f, 1);
    textRenderer.textScale = 0.75f;
    setPen(left + 6, bottom + 11);
    drawText(detail);
    textRenderer.textScale = 1;

    // Loading shows as a bar along the label's lower edge as well.
    if (weapon.name != "melee" && weapon.loadCounter < float(weapon.reloadTime) && weapon.reloadTime > 0) {
        // The test above rules out a zero reloadTime and a full counter, so f stays below 1 and
        // only the lower end needs a clamp. With a width of 100 and half the loading done, the bar
        // runs from left + 2 to left + 50.
        float f = weapon.loadCounter / float(weapon.reloadTime);
        if (f < 0) f = 0;
        colour(1.0f, 0.8f, 0.15f, 1);
        filledQuad(left + 2, bottom + 7, left + 2 + (width - 4) * f, bottom + 9);
    }
}

static void drawWeaponPanel(const World& world, const Player& p, int32_t n) {
    BoundedArray<PanelCell> cells = weaponPanelCells(world, p, n);
    // Without a cell the bounds below would keep their huge starting values and be used as a
    // panel.
    if (cells.size() == 0) return;

    // One solid panel behind all the cells, so the level does not show through.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (int32_t c = 0; c < cells.size(); ++c) {
        float l = float(cells.at(c).left), y = float(52 * cells.at(c).row + 140);
        if (l < left) left = l;
        if (l + 64 > right) right = l + 64;
        if (y < bottom) bottom = y;
        if (y + 52 > top) top = y + 52;
    }
    framedPanel(left - 3, bottom - 3, right + 3, top + 3, 1.0f);

    // Stays at the panel's foot when the selected slot has no cell, as when its ammo has run out;
    // the label then stands there.
    float selectedBottom = bottom;
    for (int32_t c = 0; c < cells.size(); ++c) {
        const PanelCell& cell = cells.at(c);
        const WeaponDef& w = p.worm.inventory.at(cell.slot);
        bool selected = cell.slot == p.worm.weaponSlot;
        float l = float(cell.left), y = float(52 * cell.row + 140);

        if (selected) {
            selectedBottom = y;
            colour(0.26f, 0.30f, 0.40f, 1);
            filledQuad(l, y, l + 64, y + 52);
        } else {
            // One unit smaller on each side than a selected cell, so the dark panel shows between
            // neighbours as grid lines.
            colour(0.13f, 0.15f, 0.20f, 1);
            filledQuad(l + 1, y + 1, l + 63, y + 51);
        }

        // Weapon pictures are stored the way the held weapon's quad turns them upright, so
        // the panel turns them the same way; the melee weapon has no picture of its own and
        // shows the character's, as in the hand.
        uint32_t picture = w.picture;
        if (cell.slot == 0 && picture == 0) picture = characters.at(p.worm.character).meleeTexture;
        colour(1, 1, 1, selected ? 1.0f : 0.6f);
        bindTexture(picture);
        glBegin(GL_POLYGON);
        glTexCoord2f(0, 1);
        glVertex2f(l + 4, y + 4);
        glTexCoord2f(1, 1);
        glVertex2f(l + 60, y + 4);
        glTexCoord2f(1, 0);
        glVertex2f(l + 60, y + 50);
        glTexCoord2f(0, 0);
        glVertex2f(l + 4, y + 50);
        glEnd();

        if (c > 1) {
            colour(1, 1, 1, selected ? 1.0f : 0.6f);
            textRenderer.textScale = 0.75f;
            setPen(l + 4, y + 3);
            drawText(intToText(w.ammo));
            textRenderer.textScale = 1;
        }

        if (selected) {
            // A frame of two units in the brightest colour of the panel.
            colour(1.0f, 0.82f, 0.2f, 1);
            // Drawn after the picture and the ammo figure so that the frame lies on top.
            // filledQuad binds the white texture itself, so the weapon picture left bound does no
            // harm here.
            filledQuad(l, y, l + 64, y + 2);
            filledQuad(l, y + 50, l + 64, y + 52);
            filledQuad(l, y, l + 2, y + 52);
            filledQuad(l + 62, y, l + 64, y + 52);
        }
    }
    const Worm& w = p.worm;
    weaponLabel(p, right + 8, selectedBottom, float(w.viewRight) - 4);
}

// Red through yellow to green: the brightest thing on the display.
void healthBarColour(float health, float rgb[3]) {
    static const float red[3] = {1.0f, 0.16f, 0.1f}, yellow[3] = {1.0f, 0.85f, 0.05f},
                       green[3] = {0.15f, 0.95f, 0.25f};
    float t = health / 100.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float* from = t < 0.5f ? red : yellow;
    const float* to = t < 0.5f ? yellow : green;
    // Each half of the range is stretched to 0..1 between its two colours. Health 25 gives t =
    // 0.25 and u = 0.5, halfway from red to yellow: (1, 0.505, 0.075). At 50 both halves meet in
    // plain yellow.
    float u = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    for (int32_t k = 0; k < 3; ++k) rgb[k] = from[k] + (to[k] - from[k]) * u;
}

// Text with a dark shadow, readable over the bright bar and the dark panel alike.
static void shadowedText(float x, float y, const std::string& text) {
    // The shadow goes first, one unit right and down, so the white letters cover it where they
    // overlap.
    colour(0, 0, 0, 0.85f);
    setPen(x + 1, y - 1);
    drawText(text);
    white();
    setPen(x, y);
    drawText(text);
}

// The line shown in place of the health bar while a worm is dead. In game type 3 a player without
// lives gets no countdown, so that test comes before the timer.
std::string respawnText(const World& world, const Player& p) {
    if (world.settings.gameType == 3 && p.lives <= 0) return "Out of lives";
    int32_t left = p.deathFrame + 800 - world.matchTick;
    if (left <= 0) return "";
    // Ticks become seconds at 107 to the second, rounded up, so the count never shows 0 while
    // waiting: 800 ticks left read as 8, and 1 tick reads as 1.
    return "Back in " + intToText((left + 106) / 107) + "  -  Fire: now";
}

// x0 is the bar's left edge and b the bottom of the view. The bar is 429 units long, 4.29 for each
// percent.
static void drawHealthBar(const World& world, const Player& p, float x0, float b) {
    const Worm& w = p.worm;
    bindTexture(whiteTexture);
    glEnable(GL_BLEND);
    if (w.health > 0) {
        float h = w.health;
        colour(0.16f, 0.17f, 0.21f, 1);
        filledQuad(x0, b - 33, x0 + 429, b - 16);
        float rgb[3];
        healthBarColour(h, rgb);
        colour(rgb[0], rgb[1], rgb[2], 1);
        // Health can exceed 100; the fill stops at the end of the track while the figure still
        // shows the full value.
        filledQuad(x0, b - 33, x0 + 4.29f * (h > 100 ? 100 : h), b - 16);
        colour(0.8f, 0.8f, 0.8f, 1);
        filledQuad(x0 - 1, b - 34, x0 + 430, b - 33);
        filledQuad(x0 - 1, b - 16, x0 + 430, b - 15);
        filledQuad(x0 - 1, b - 34, x0, b - 15);
        filledQuad(x0 + 429, b - 34, x0 + 430, b - 15);
        // Dark figures once the bar runs under them, light ones over the empty track.
        std::string text = hudHealthText(h);
        float textLeft = x0 + 215 - textWidth(text) / 2;
        // Compares the fill's end with the text's right edge. For a text 40 wide that edge is 215
        // + 20 = 235 units along, so the dark figures start at a health of about 54.8.
        if (4.29f * h > textLeft - x0 + textWidth(text)) {
            colour(0.05f, 0.05f, 0.08f, 1);
            setPen(textLeft, b - 32);
            drawText(text);
        } else {
            shadowedText(textLeft, b - 32, text);
        }
        white();
    } else {
        // Dead: the statistics sink under a shade until the worm returns.
        colour(0, 0, 0, 0.7f);
        // The shade ends below the bar's place, which leaves the respawn text at b - 32 unshaded.
        filledQuad(x0, 0, x0 + 430, b - 35);
        std::string text = p.deathFrame + 800 > world.matchTick || (world.settings.gameType == 3 && p.lives <= 0)
                               ? respawnText(world, p) : "";
        if (!text.empty()) shadowedText(x0 + 215 - textWidth(text) / 2, b - 32, text);
        white();
    }
}

// The worm's index doubles as the view number: 0 is the left display, 1 the right, shifted by 560
// units. The rows hang from the view's bottom edge. With viewBottom at 128 they stand at 73, 53
// and 33, just above the pictures, which end at 30.
void drawHud(const World& world, const Player& p) {
    const Worm& w = p.worm;
    int32_t n = w.index;
    float b = float(w.viewBottom), tx = float(560 * n);

    glEnable(GL_BLEND);
    framedPanel(n == 0 ? 10.0f : 572.0f, 2, n == 0 ? 452.0f : 1014.0f, b - 4, 1.0f);
    white();

    if (world.settings.gameType != 3) {
        setPen(tx + 25, 7);
        drawText("Kills: ");
        pictureRow(n, p.kills, &p.killList, w.character);
    } else {
        pictureRow(n, p.lives, nullptr, w.character);
    }

    // Letters blend onto the panel; drawn opaque their cells would show as black boxes.
    glEnable(GL_BLEND);
    white();
    setPen(tx + 25, b - 55);
    textRenderer.textScale = 1;
    drawText("Weapon: ");
    // No setPen between the two calls: the weapon text goes on where drawText left the pen.
    drawText(hudWeaponText(w.inventory.at(w.weaponSlot), characters.at(w.character)));

    setPen(tx + 25, b - 75);
    drawText("Times Killed: " + intToText(p.deaths));
    setPen(tx + 175, b - 75);
    // In the other game types the kills are already shown by the picture row; here that row is
    // taken by the lives.
    if (world.settings.gameType == 3) drawText("Kills: " + intToText(p.kills));
    setPen(tx + 275, b - 75);
    drawText("Score: " + intToText(p.kills - p.deaths));

    setPen(tx + 25, b - 95);
    drawText("Damage Suffered: " + intToText(int32_t(p.damageTaken)));
    setPen(tx + 235, b - 95);
    drawText("Damage Dealt: " + intToText(int32_t(p.damageDealt)));

    glEnable(GL_BLEND);
    if (isKeyDown(p.keys[ChangeKey]) || GameState == 7) drawWeaponPanel(world, p, n);

    glDisable(GL_BLEND);
    // The left player's bar starts at the view's left edge and the right player's ends at the
    // view's right edge. It is drawn last because its shade for a dead worm must cover the
    // statistics.
    float x0 = n == 0 ? float(w.viewLeft) : float(w.viewRight - 429);
    drawHealthBar(world, p, x0, b);
}

}  // namespace zerk
