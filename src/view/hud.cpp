#include "match/match.h"
#include "setup/settings.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/text.h"
#include "shell/textures.h"
#include "view/gl_draw.h"
#include "view/view.h"

namespace zerk {

BoundedArray<PanelCell> weaponPanelCells(const Player& p, int32_t viewerIndex) {
    BoundedArray<PanelCell> cells;
    int32_t hidden = 0;
    for (int32_t i = 0; i < settings.maxWeapons; ++i) {
        const WeaponDef& w = p.worm.inventory.at(i);
        if (i >= 1 && (w.name == "empty" || w.ammo == 0)) {
            hidden += 1;
            continue;
        }
        int32_t at = i - hidden;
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

static void drawWeaponPanel(const Player& p, int32_t n) {
    BoundedArray<PanelCell> cells = weaponPanelCells(p, n);
    for (int32_t c = 0; c < cells.size(); ++c) {
        const PanelCell& cell = cells.at(c);
        const WeaponDef& w = p.worm.inventory.at(cell.slot);
        float s = cell.slot == p.worm.weaponSlot ? 1.0f : 0.0f;
        float l = float(cell.left), y = float(52 * cell.row + 140);

        bindTexture(whiteTexture);
        colour(0, 0, 0, 0.35f);
        glBegin(GL_POLYGON);
        glVertex2f(l, y);
        glVertex2f(l + 64, y);
        glVertex2f(l + 64, y + 52);
        glVertex2f(l, y + 52);
        glEnd();

        colour(1, 1, 1, 0.6f + 0.4f * s);
        if (c > 1) {
            setPen(l + 6, y + 3);
            drawText(intToText(w.ammo));
        }

        // Weapon pictures are stored the way the held weapon's quad turns them upright, so
        // the panel turns them the same way; the melee weapon has no picture of its own and
        // shows the character's, as in the hand.
        uint32_t picture = w.picture;
        if (cell.slot == 0 && picture == 0) picture = characters.at(p.worm.character).meleeTexture;
        colour(1, 1, 1, 0.5f + 0.5f * s);
        bindTexture(picture);
        glBegin(GL_POLYGON);
        glTexCoord2f(0, 1);
        glVertex2f(l, y + 20);
        glTexCoord2f(1, 1);
        glVertex2f(l + 64, y + 20);
        glTexCoord2f(1, 0);
        glVertex2f(l + 64, y + 72);
        glTexCoord2f(0, 0);
        glVertex2f(l, y + 72);
        glEnd();
    }
}

static void drawHealthBar(const Worm& w, float x0, float b) {
    bindTexture(whiteTexture);
    if (w.health > 0) {
        float h = w.health;
        colour(1 - h / 100.0f, 0, h / 100.0f, 1);
        glBegin(GL_QUADS);
        glVertex2f(x0, b - 33);
        glVertex2f(x0 + 4.29f * h, b - 33);
        glVertex2f(x0 + 4.29f * h, b - 16);
        glVertex2f(x0, b - 16);
        glEnd();
        colour(0.8f, 0.8f, 0.8f, 1);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x0, b - 34);
        glVertex2f(x0 + 430, b - 34);
        glVertex2f(x0 + 430, b - 15);
        glVertex2f(x0, b - 15);
        glEnd();
        glEnable(GL_BLEND);
        setPen(x0 + 194, b - 32);
        white();
        drawText(hudHealthText(h));
        white();
    } else {
        // Dead: the statistics sink under a shade until the worm returns.
        glEnable(GL_BLEND);
        colour(0, 0, 0, 0.7f);
        glBegin(GL_QUADS);
        glVertex2f(x0, b - 35);
        glVertex2f(x0 + 430, b - 35);
        glVertex2f(x0 + 430, 0);
        glVertex2f(x0, 0);
        glEnd();
    }
}

void drawHud(const Player& p) {
    const Worm& w = p.worm;
    int32_t n = w.index;
    float b = float(w.viewBottom), tx = float(560 * n);

    if (settings.gameType != 3) {
        setPen(tx + 25, 7);
        drawText("Kills: ");
        pictureRow(n, p.kills, &p.killList, w.character);
    } else {
        pictureRow(n, p.lives, nullptr, w.character);
    }

    if (w.health <= 0 && p.deathFrame + 800 > matchTick) {
        setPen(tx + 220, b - 35);
        drawText(intToText((p.deathFrame - matchTick + 800) / 107));
    }

    glDisable(GL_BLEND);
    white();
    setPen(tx + 25, b - 55);
    textRenderer.textScale = 1;
    drawText("Weapon:");
    drawText(hudWeaponText(w.inventory.at(w.weaponSlot), characters.at(w.character)));

    setPen(tx + 25, b - 75);
    drawText("Times Killed: " + intToText(p.deaths));
    setPen(tx + 175, b - 75);
    if (settings.gameType == 3) drawText("Kills: " + intToText(p.kills));
    setPen(tx + 275, b - 75);
    drawText("Score: " + intToText(p.kills - p.deaths));

    setPen(tx + 25, b - 95);
    drawText("Damage Suffered: " + intToText(int32_t(p.damageTaken)));
    setPen(tx + 235, b - 95);
    drawText("Damage Delt: " + intToText(int32_t(p.damageDealt)));

    glEnable(GL_BLEND);
    if (isKeyDown(p.keys[ChangeKey]) || GameState == 7) drawWeaponPanel(p, n);

    glDisable(GL_BLEND);
    float x0 = n == 0 ? float(w.viewLeft) : float(w.viewRight - 429);
    drawHealthBar(w, x0, b);
}

}  // namespace zerk
