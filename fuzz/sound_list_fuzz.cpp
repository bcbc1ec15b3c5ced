// "weapons/sounds.txt": any bytes are read without harm against a small weapon list, and
// every weapon and stage then has an answer (a sound of the table or none).
#include <string>

#include "fuzz_folder.h"
#include "sound/sound.h"
#include "weapons/weapon_defs.h"

using namespace zerk;

static WeaponDef weapons[4];

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("sound_list");
    const char* names[4] = {"empty", "melee", "pistol", "gun2"};
    weaponList.resize(4);
    for (int32_t i = 0; i < 4; ++i) {
        weapons[i].name = names[i];
        weaponList.at(i) = &weapons[i];
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("sounds.txt", data, size);
    SoundTable table;
    readSoundList(table, "sounds.txt");
    for (int32_t w = -1; w <= 4; ++w) {
        int32_t shot = soundForShot(table, w);
        if (shot >= int32_t(table.files.size())) __builtin_trap();
        for (int32_t stage = 0; stage <= maxProjectileStages + 1; ++stage) {
            int32_t blast = soundForBlast(table, w, stage, float(stage * 3));
            if (blast >= int32_t(table.files.size())) __builtin_trap();
        }
    }
    return 0;
}
