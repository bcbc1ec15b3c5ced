#include "weapons/weapon_defs.h"

namespace zerk {

BoundedArray<WeaponDef*> weaponList;
BoundedArray<uint16_t> weaponWeights;
int32_t weaponWeightTotal = 0;

WeaponDef loadWeaponDef(const std::string& name) {
    WeaponDef w;
    w.name = name;
    return w;
}
ProjectileDef loadProjectileDef(const std::string& name, int32_t) {
    ProjectileDef p;
    p.name = name;
    return p;
}
void loadWeapons() {}
int32_t pickRandomWeapon() { return 0; }
bool isPlainName(const std::string&) { return true; }

}  // namespace zerk
