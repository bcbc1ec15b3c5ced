// The forge's pictures in the built game folder: present, in the plain BMP layout the
// texture loader reads, and of the sizes the renderer draws them at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zerk {
namespace {

const std::string game = ZERK_GAME_DIR;

struct Bmp {
    bool plain = false;  // 'BM', pixels at byte 54, 24 bits, uncompressed, whole file present
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    // Pixel (x, y) counted from the top, as red, green, blue.
    void rgb(int x, int y, int out[3]) const {
        // Rows are stored bottom first, so y is turned over: in a 16 x 16 picture pixel (0, 0)
        // starts at byte 54 + 15 * 16 * 3 = 774. Nothing checks the range, so the picture must be
        // plain and x and y inside it.
        size_t at = 54 + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3;
        out[0] = bytes[at + 2], out[1] = bytes[at + 1], out[2] = bytes[at];
    }
};

// Each byte is widened before its shift, so a top byte of 128 or more cannot overflow a signed
// int. The caller must know that four bytes exist at that offset.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A file that cannot be opened leaves bytes empty and comes back as not plain and 0 x 0, so the
// caller's expectations fail.
Bmp readBmp(const std::string& relative) {
    Bmp bmp;
    std::ifstream in(game + "/" + relative, std::ios::binary);
    bmp.bytes.assign(std::istreambuf_iterator<char>(in), {});
    const auto& b = bmp.bytes;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
    bmp.width = int(le32(b, 18));
    bmp.height = int(le32(b, 22));
    // BMP rows are padded to multiples of 4 bytes, so rows lie end to end only when width is
    // divisible by 4: 16 pixels take 48 bytes, but 5 take 15 and one of padding. The signs are
    // tested before the size, where a negative number would turn into a huge unsigned one.
    bmp.plain = le32(b, 10) == 54 && (b[28] | b[29] << 8) == 24 && le32(b, 30) == 0 && bmp.width > 0 &&
                bmp.height > 0 && bmp.width % 4 == 0 && b.size() >= 54 + size_t(bmp.width) * bmp.height * 3;
    return bmp;
}

void expectPicture(const std::string& relative, int width, int height) {
    Bmp bmp = readBmp(relative);
    EXPECT_TRUE(bmp.plain) << relative;
    EXPECT_EQ(bmp.width, width) << relative;
    EXPECT_EQ(bmp.height, height) << relative;
}

std::vector<std::string> glyphNames() {
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string(1, c));
    for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string("l") + c);
    for (char c = '0'; c <= '9'; ++c) names.push_back(std::string(1, c));
    for (int i = 1; i <= 23; ++i) names.push_back("s" + std::to_string(i));
    return names;
}

TEST(ForgeArt, FontHasEveryGlyphAndWidth) {
    std::vector<std::string> names = glyphNames();
    for (const std::string& name : names) {
        Bmp bmp = readBmp("pictures/fonts/" + name + ".bmp");
        // This has to stop the test, because rgb would index past the end of a missing or short
        // picture.
        ASSERT_TRUE(bmp.plain && bmp.width == 16 && bmp.height == 16) << name;
        // Only the colour key or greys from the dark edge to white: nothing blended towards red.
        int p[3];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bmp.rgb(x, y, p);
                bool key = p[0] == 255 && p[1] == 0 && p[2] == 0;
                if (x >= 13 || y == 0) {
                    EXPECT_TRUE(key) << name << " draws outside its 13 x 15 area";
                }
                if (!key) {
                    // A pure grey differs by 0, while white blended halfway into the red key is
                    // about (255, 128, 128), a difference of 127.
                    EXPECT_LE(p[0] - p[2], 12) << name << " has a reddish pixel at " << x << "," << y;
                }
            }
    }
    std::ifstream sizes(game + "/pictures/fonts/sizes.txt");
    std::vector<int> widths;
    for (int w; sizes >> w;) widths.push_back(w);
    // A missing sizes file gives no widths and stops here; equal counts also keep names[i] in
    // range below.
    ASSERT_EQ(widths.size(), names.size());
    for (size_t i = 0; i < widths.size(); ++i) {
        EXPECT_GE(widths[i], 2) << names[i];
        EXPECT_LE(widths[i], 13) << names[i];
    }
}

TEST(ForgeArt, FixedPicturesAndAnimations) {
    struct Case { const char* path; int width, height; };
    const Case cases[] = {
        {"pictures/other/parachute.bmp", 32, 32},        {"pictures/other/box.bmp", 32, 32},
        {"pictures/other/target.bmp", 16, 16},           {"pictures/other/health/healtha.bmp", 32, 32},
        {"pictures/other/health/healthb.bmp", 32, 32},   {"pictures/other/health/healthc.bmp", 32, 32},
        {"pictures/other/Rope.bmp", 16, 16},             {"pictures/other/rope_tip2.bmp", 32, 32},
        {"pictures/other/whitePoint.bmp", 4, 4},
    };
    for (const Case& c : cases) expectPicture(c.path, c.width, c.height);
    for (int i = 1; i <= 16; ++i) {
        std::string name = std::to_string(i) + ".bmp";
        for (const char* folder : {"exp/", "expshadow/"}) expectPicture(std::string("pictures/") + folder + name, 64, 64);
        for (const char* folder : {"flame/", "flameshadow/"}) expectPicture(std::string("pictures/") + folder + name, 32, 32);
    }
    // The fireball fades: the last frame is far less opaque than the brightest one.
    auto opacity = [](const Bmp& bmp) {
        long sum = 0;
        for (size_t i = 54; i < bmp.bytes.size(); i += 3) sum += bmp.bytes[i];
        return sum;
    };
    // If frame 8 sums to 400000, frame 16 must stay under 100000. A missing frame 8 sums to 0 and
    // fails too.
    EXPECT_LT(opacity(readBmp("pictures/expshadow/16.bmp")) * 4, opacity(readBmp("pictures/expshadow/8.bmp")));
}

TEST(ForgeArt, EveryCharacterHasItsPictures) {
    std::ifstream in(game + "/characters.txt");
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ASSERT_EQ(words.size() % 2, 0u);
    // A missing file gives zero words, which pass the even count above but fail here.
    EXPECT_GE(words.size() / 2, 6u);
    // Words go in pairs: the ending of a worm picture's name, then the name of a melee picture.
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        expectPicture("pictures/worms/worm" + words[i] + ".bmp", 32, 32);
        expectPicture("pictures/weapons/melee/" + words[i + 1] + ".bmp", 64, 64);
    }
}

// The longest side of the part of a colour-keyed picture that shows.
int shownLength(const Bmp& bmp) {
    int left = bmp.width, right = -1, top = bmp.height, bottom = -1;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            int c[3];
            bmp.rgb(x, y, c);
            if (c[0] == 255 && c[1] == 0 && c[2] == 0) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? 0 : std::max(right - left, bottom - top) + 1;
}

// Worms and held weapons are both drawn one screen unit per picture pixel: no weapon may
// reach much farther than the worm holding it is long.
TEST(ForgeArt, HeldWeaponsAreDrawnAtTheWormsScale) {
    std::ifstream characters(game + "/characters.txt");
    std::vector<std::string> words;
    for (std::string w; characters >> w;) words.push_back(w);
    int worm = 0;
    std::vector<std::string> held;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        worm = std::max(worm, shownLength(readBmp("pictures/worms/worm" + words[i] + ".bmp")));
        held.push_back("pictures/weapons/melee/" + words[i + 1] + ".bmp");
    }
    std::ifstream weapons(game + "/weapons/weapons.txt");
    for (std::string name, weight; weapons >> name >> weight;) held.push_back("pictures/weapons/" + name + ".bmp");
    ASSERT_GT(worm, 20);
    ASSERT_GT(held.size(), 20u);
    for (const std::string& picture : held) {
        Bmp bmp = readBmp(picture);
        if (bmp.bytes.empty()) continue;  // crate-only entries (health, invisibility) are never held
        int length = shownLength(bmp);
        EXPECT_GT(length, 8) << picture;
        EXPECT_LE(length, worm * 3 / 2) << picture;
    }
}

}  // namespace
}  // namespace zerk
