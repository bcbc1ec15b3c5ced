#include "shell/text.h"
#include "view/view.h"

namespace zerk {

std::string hudWeaponText(const WeaponDef& w, const Character& c) {
    if (w.name == "melee") return c.meleeName;
    std::string text = w.name;
    // 99999 rounds or more stand for an endless supply and are not counted.
    if (w.ammo < 99999) text += "   Ammo: " + intToText(w.ammo);
    if (w.name == "empty") return text;
    if (w.loadCounter < float(w.reloadTime)) {
        text += "  loading: " + intToText(int32_t(w.loadCounter * 100.0f / float(w.reloadTime))) + "%";
    } else if (w.clipSize > 1) {
        int32_t inClip = w.ammo % w.clipSize;
        text += "  Clip: " + intToText(inClip == 0 ? w.clipSize : inClip);
    }
    return text;
}

std::string hudHealthText(float health) {
    // A living worm never reads 0%.
    int32_t c = int32_t(health) == 0 ? 1 : 0;
    return intToText(int32_t(health + float(c))) + "%";
}

}  // namespace zerk
