/*
 * Loads the whole arsenal from the game folder and checks that its pictures could be read, and
 * that the weapons from index 2 on have their text files and stages with a positive lifetime. The
 * weapon paths are relative, so the test moves into the game folder, and it swaps the global
 * picture loader for one that collects failures; both are put back before it ends. It skips itself
 * when the weapon list is absent or a small bitmap written for the purpose cannot be read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/textures.h"
#include "weapon_fixtures.h"

namespace zerk {
namespace {

using namespace testing_weapons;

std::vector<std::string> unreadPictures;

// The real loader, but a failure is noted instead of ending the test run.
bool notingPictureLoader(uint32_t& texture, const std::string& path) {
    if (!loadBmpTexture(texture, path)) unreadPictures.push_back(path);
    return true;
}

bool pictureLoaderWorks() {
    std::filesystem::path probe = std::filesystem::temp_directory_path() / "zerk-arsenal-probe.bmp";
    writeBmp(probe.string(), 4, 4);
    uint32_t texture = 0;
    // The result is kept until the probe is deleted, so no file stays behind whichever way the
    // load went.
    bool ok = loadBmpTexture(texture, probe.string());
    std::filesystem::remove(probe);
    return ok;
}

TEST(Arsenal, EveryWeaponAndStageLoadsWithItsPicture) {
    std::filesystem::path game = ZERK_GAME_DIR;
    if (!std::filesystem::exists(game / "weapons" / "weapons.txt"))
        GTEST_SKIP() << "the game folder has no generated arsenal yet (it comes with the data forge's weapons)";
    if (!pictureLoaderWorks()) GTEST_SKIP() << "the picture loader cannot read a BMP yet (it comes with the shell's loader)";

    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(game);
    // The loader is a global shared with other tests, so the old one is put back straight after
    // loading.
    PictureLoader saved = weaponPictureLoader;
    weaponPictureLoader = notingPictureLoader;
    unreadPictures.clear();
    loadWeapons(boundLevel.random);
    weaponPictureLoader = saved;

    std::string unread;
    for (const std::string& path : unreadPictures) unread += path + "\n";
    EXPECT_TRUE(unreadPictures.empty()) << unread;
    EXPECT_GE(weaponList.size(), 3 + 24);
    EXPECT_GT(weaponWeightTotal, 0);
    for (int32_t i = 2; i < weaponList.size(); ++i) {
        const WeaponDef& w = *weaponList.at(i);
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(std::filesystem::exists("weapons/" + w.name + ".txt"));
        if (w.name == "health" || w.name == "invisibility" || w.name == "invincibility") continue;
        // Stage files count from 1 along the subProjectile chain: a weapon with one further stage
        // needs its name plus 1 and its name plus 2.
        int32_t stage = 1;
        for (const ProjectileDef* p = &w.projectile; p; p = p->subProjectile, ++stage) {
            EXPECT_TRUE(std::filesystem::exists("weapons/" + w.name + std::to_string(stage) + ".txt")) << stage;
            EXPECT_GT(p->lifetime, 0) << stage;
        }
    }
    freeWeapons();
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace zerk
