// Writes the arsenal: the weapon list, every weapon and stage file, and their pictures.
#include "arsenal.h"
#include "forge.h"
#include "image.h"
#include "weapon_art.h"

namespace forge {

bool forgeWeapons(const std::string& gameDir) {
    const std::vector<WeaponPlan> weapons = arsenal();
    bool ok = writeText(gameDir + "/weapons/weapons.txt", weaponListText(weapons));
    for (const WeaponPlan& w : weapons) {
        ok = ok && writeText(gameDir + "/weapons/" + w.name + ".txt", weaponFileText(w));
        if (w.stages.empty()) continue;  // the bonus items have neither picture nor projectile
        ok = ok && writeBmp(gameDir + "/pictures/weapons/" + w.name + ".bmp", weaponPicture(w.name));
        for (size_t k = 0; k < w.stages.size(); ++k) {
            std::string stage = std::to_string(k + 1);
            bool hasNext = k + 1 < w.stages.size();
            ok = ok && writeText(gameDir + "/weapons/" + w.name + stage + ".txt", stageFileText(w.stages[k], hasNext));
            ok = ok && writeBmp(gameDir + "/pictures/projectile/" + w.name + stage + ".bmp",
                                projectilePicture(w.name, int(k + 1)));
        }
    }
    return ok;
}

}  // namespace forge
