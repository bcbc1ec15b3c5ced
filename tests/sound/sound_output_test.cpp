// The mixed sound as it leaves the game: SDL's disk driver writes what the mixer plays to a
// file, and the test reads the samples back. A blast in the tick is heard from the frame
// it happens, not before, and louder on the side of the view that sees it; a sound file
// that is missing, damaged or huge is named on standard error and stays silent.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "match/match.h"
#include "match/match_fixture.h"
#include "platform/platform.h"
#include "setup/user_settings.h"
#include "sound/audio_door.h"
#include "sound/sound.h"
#include "view/view.h"
#include "weapons/projectiles.h"

namespace zerk {
namespace {

constexpr int32_t bytesPerSecond = 44100 * 4;  // 16-bit stereo

long fileSize(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? long(s.st_size) : 0;
}

// Polls until the driver has written at least bytes; false when it stops short of them.
bool waitForOutput(const std::string& path, long bytes) {
    for (int tries = 0; tries < 400; ++tries) {
        if (fileSize(path) >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct Loudness {
    double left = 0, right = 0;
    int32_t loudest = 0;
};

// Root-mean-square of each ear over the frames [from, to) of the file's 16-bit stereo.
Loudness measure(const std::vector<int16_t>& s, long from, long to) {
    Loudness l;
    double sl = 0, sr = 0;
    long n = 0;
    for (long f = from; f < to && 2 * f + 1 < long(s.size()); ++f, ++n) {
        sl += double(s[size_t(2 * f)]) * s[size_t(2 * f)];
        sr += double(s[size_t(2 * f + 1)]) * s[size_t(2 * f + 1)];
        l.loudest = std::max(l.loudest, std::max(std::abs(int32_t(s[size_t(2 * f)])), std::abs(int32_t(s[size_t(2 * f + 1)]))));
    }
    if (n > 0) {
        l.left = std::sqrt(sl / double(n));
        l.right = std::sqrt(sr / double(n));
    }
    return l;
}

std::vector<int16_t> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1]) << 8));
    return s;
}

struct SoundOutput : MatchFixture {
    std::string folder, output;
    char savedDir[4096] = {};
    UserSettings savedUser;

    void SetUp() override {
        MatchFixture::SetUp();
        char name[] = "/tmp/zerk-sound-out-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        output = folder + "/mixed.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        clearSoundCues();  // left by other tests of the match in this process
        savedUser = userSettings;
        userSettings.soundVolume = 100;
        userSettings.soundEffects = true;
        ASSERT_NE(getcwd(savedDir, sizeof savedDir), nullptr);
        // The game's own sounds, read as the game reads them: from its folder.
        ASSERT_EQ(chdir(ZERK_GAME_DIR), 0);
        // The two humans' views side by side, as the game view lays them out.
        for (int32_t k = 0; k < 2; ++k) {
            Worm& w = boundFight.players.at(k).worm;
            w.viewLeft = k == 0 ? 16 : 520;
            w.viewRight = k == 0 ? 504 : 1008;
            w.index = k;
            int32_t left = k == 0 ? 0 : 536;
            viewState.cameras[k] = Camera{924, 300, left, left + 488};
        }
    }
    void TearDown() override {
        stopAudio();
        soundTable = SoundTable();
        if (chdir(savedDir) != 0) ADD_FAILURE() << "could not go back to " << savedDir;
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::remove(output.c_str());
        rmdir(folder.c_str());
        userSettings = savedUser;
        MatchFixture::TearDown();
    }

    // A shell that bursts on the next tick at (x, y), inside rock so it makes a fireball.
    void armBlastAt(float x, float y) {
        fill(int32_t(x) - 3, int32_t(y) - 3, 7, 7, Rock);
        Projectile* p = new Projectile();
        p->x = x;
        p->y = y;
        p->vx = 0.1f;
        p->lifetime = 100;
        p->age = 99;
        p->explosionSizeMin = p->explosionSizeMax = 20;  // a medium blast: a second and a quarter
        p->weaponIndex = 2;
        p->owner = 0;
        p->next = boundFight.projectiles;
        boundFight.projectiles = p;
        boundFight.liveProjectileCount += 1;
    }

    void tick() {
        for (Projectile* p = boundFight.projectiles; p; p = p->next) updateProjectile(boundLevel, boundFight, *p, boundFight.players, boundFight.projectiles);
        soundFrame();
    }
};

TEST_F(SoundOutput, ABlastIsHeardWhenItHappensAndOnTheSideOfTheViewThatSeesIt) {
    ASSERT_TRUE(startAudio()) << "the disk driver did not open";
    testing::internal::CaptureStderr();  // the shipped list names weapons this fixture has not
    startSound();
    testing::internal::GetCapturedStderr();
    struct Case {
        const char* where;
        float x;
        bool louderLeft;
    };
    const Case cases[] = {{"in the left view", 200.0f, true}, {"in the right view", 800.0f, false}};
    for (const Case& c : cases) {
        // A quarter of a second of ticks in which nothing happens.
        long quietFrom = fileSize(output) / 4;
        for (int32_t i = 0; i < 5; ++i) tick();
        ASSERT_TRUE(waitForOutput(output, quietFrom * 4 + bytesPerSecond / 4)) << c.where;
        long before = fileSize(output);
        armBlastAt(c.x, 600.0f);
        tick();
        EXPECT_GT(boundFight.explosions.size(), 0) << "the shell did not burst";
        // The blast and its room, and a little more so that the next case starts in silence.
        ASSERT_TRUE(waitForOutput(output, before + bytesPerSecond * 3 / 2)) << c.where;

        std::vector<int16_t> s = readSamples(output);
        long start = before / 4;
        // Everything the driver wrote before the blast's frame was mixed before it: silence.
        EXPECT_EQ(measure(s, quietFrom, start).loudest, 0) << c.where << ": sound before the blast";
        Loudness blast = measure(s, start, start + 44100);
        EXPECT_GT(blast.loudest, 3000) << c.where << ": the blast is not heard";
        if (c.louderLeft)
            EXPECT_GT(blast.left, 1.8 * blast.right) << c.where;
        else
            EXPECT_GT(blast.right, 1.8 * blast.left) << c.where;

        freeAllProjectiles(boundFight);
        boundFight.explosions.resize(0);
    }
}

TEST_F(SoundOutput, AMissingOrDamagedSoundIsNamedAndStaysSilent) {
    // A game folder of our own with one damaged sound and one missing.
    std::string game = folder + "/game";
    ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((game + "/sounds").c_str(), 0755), 0);
    {
        std::ofstream damaged(game + "/sounds/pistol.wav", std::ios::binary);
        damaged << "RIFF\x10\0\0\0WAVEfmt nonsense";
    }
    {
        // A huge file (sparse: it takes no disk) is refused before the mixer reads it.
        std::ofstream huge(game + "/sounds/rifle.wav", std::ios::binary);
    }
    ASSERT_EQ(truncate((game + "/sounds/rifle.wav").c_str(), 17 * 1024 * 1024), 0);
    ASSERT_EQ(chdir(game.c_str()), 0);
    ASSERT_TRUE(startAudio());
    testing::internal::CaptureStderr();
    soundTable = SoundTable();
    loadSoundFiles(soundTable);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("sounds/pistol.wav: cannot be played ("), std::string::npos) << said;
    EXPECT_NE(said.find("sounds/blast_large.wav: cannot be played ("), std::string::npos) << said;
    EXPECT_NE(said.find("sounds/rifle.wav: too large for a sound"), std::string::npos) << said;
    EXPECT_NE(said.find("that sound stays silent"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), int(soundTable.files.size())) << "one line a sound";

    // The game goes on: the cue of a silent sound plays nothing.
    addSoundCue(CueKind::Shot, 200.0f, 600.0f, 2);
    long before = fileSize(output);
    soundFrame();
    ASSERT_TRUE(waitForOutput(output, before + bytesPerSecond / 2));
    Loudness l = measure(readSamples(output), 0, fileSize(output) / 4);
    EXPECT_EQ(l.loudest, 0);
    stopAudio();
    for (const SoundFile& f : soundTable.files) std::remove((game + "/sounds/" + f.name + ".wav").c_str());
    rmdir((game + "/sounds").c_str());
    rmdir(game.c_str());
}

}  // namespace
}  // namespace zerk
