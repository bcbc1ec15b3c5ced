// "weapons\weapons.txt" with a weapon file and its stage files. The input's parts are, in
// order: weapons.txt, a.txt, a1.txt to a16.txt, pistol.txt and pistol1.txt; a weapon the
// list names beyond these has no files and takes the values a missing file gives. The
// pictures are not read here (their reader has its own target): every one is found.
#include <string>

#include "fuzz_folder.h"
#include "weapons/weapon_defs.h"

using namespace zerk;

static std::vector<std::string> fileNames() {
    std::vector<std::string> names = {"weapons\\weapons.txt", "weapons\\a.txt"};
    for (int32_t stage = 1; stage <= maxProjectileStages; ++stage)
        names.push_back("weapons\\a" + std::to_string(stage) + ".txt");
    names.push_back("weapons\\pistol.txt");
    names.push_back("weapons\\pistol1.txt");
    return names;
}

static bool everyPictureIsThere(uint32_t& texture, const std::string&) {
    texture = 1;
    return true;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("weapons");
    weaponPictureLoader = everyPictureIsThere;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = fileNames();
    std::vector<std::string> parts = splitParts(data, size);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i < parts.size())
            writeScratchFile(names[i], parts[i]);
        else
            removeScratchFile(names[i]);
    }
    // Loading draws from the match's generator; a fixed start keeps every run alike.
    uint32_t random = 1;
    loadWeapons(random);
    for (int32_t i = 0; i < 64; ++i) {
        int32_t pick = pickRandomWeapon(random);
        if (pick < 0 || pick >= weaponList.size()) __builtin_trap();
    }
    freeWeapons();
    return 0;
}
