#include "shell/picture_files.h"

#include "shell/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zerk {
namespace {

using Bytes = std::vector<uint8_t>;

std::string tempPath(const std::string& name) {
    static ScratchFolder folder("pictures");
    return folder.file(name);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A picture of distinct colours: pixel (x, y), y = 0 at the bottom, as blue-green-red.
struct Picture {
    int32_t width, height;
    Bytes bgr;  // bottom row first, the form the readers give
};
Picture makePicture(int32_t width, int32_t height) {
    Picture p{width, height, Bytes(size_t(width) * size_t(height) * 3)};
    for (size_t i = 0; i < p.bgr.size(); ++i) p.bgr[i] = uint8_t(i * 37 + 11);
    return p;
}

// The BMP form written by the simplest tools: 54-byte header, bottom row first, padded rows.
Bytes plainBmp(const Picture& p, uint32_t bits = 24, uint32_t compression = 0) {
    size_t rowBytes = (size_t(p.width) * 3 + 3) & ~size_t(3);
    Bytes b(54 + rowBytes * size_t(p.height), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, uint32_t(p.width));
    put32(b, 22, uint32_t(p.height));
    put16(b, 26, 1);
    put16(b, 28, bits);
    put32(b, 30, compression);
    for (int32_t r = 0; r < p.height; ++r)
        for (size_t i = 0; i < size_t(p.width) * 3; ++i)
            b[54 + size_t(r) * rowBytes + i] = p.bgr[size_t(r) * size_t(p.width) * 3 + i];
    return b;
}

Bytes plainTga(const Picture& p) {
    Bytes b(18 + p.bgr.size(), 0);
    b[2] = 2;
    put16(b, 12, uint32_t(p.width));
    put16(b, 14, uint32_t(p.height));
    b[16] = 24;
    std::copy(p.bgr.begin(), p.bgr.end(), b.begin() + 18);
    return b;
}

TEST(PictureFiles, PlainBmpAndTgaGiveTheirPixels) {
    const Picture p = makePicture(8, 3);
    writeFile(tempPath("plain.bmp"), plainBmp(p));
    writeFile(tempPath("plain.tga"), plainTga(p));
    PictureFile bmp, tga;
    ASSERT_TRUE(readBmpFile(tempPath("plain.bmp"), bmp));
    ASSERT_TRUE(readTgaFile(tempPath("plain.tga"), tga));
    for (const PictureFile* f : {&bmp, &tga}) {
        EXPECT_EQ(f->width, 8);
        EXPECT_EQ(f->height, 3);
        EXPECT_EQ(f->bgr, p.bgr);
    }
}

TEST(PictureFiles, BmpLayoutsOtherToolsWrite) {
    const Picture odd = makePicture(5, 3);
    PictureFile got;

    // Padded rows of an odd width.
    writeFile(tempPath("odd.bmp"), plainBmp(odd));
    ASSERT_TRUE(readBmpFile(tempPath("odd.bmp"), got));
    EXPECT_EQ(got.bgr, odd.bgr);

    // Pixel data further on, as after a larger header or a colour table.
    Bytes moved = plainBmp(odd);
    moved.insert(moved.begin() + 54, 20, 0xEE);
    put32(moved, 10, 74);
    writeFile(tempPath("moved.bmp"), moved);
    ASSERT_TRUE(readBmpFile(tempPath("moved.bmp"), got));
    EXPECT_EQ(got.bgr, odd.bgr);

    // Negative height: the first stored row is the top one.
    Bytes topDown = plainBmp(odd);
    put32(topDown, 22, uint32_t(-3));
    size_t rowBytes = 16;
    for (size_t i = 0; i < rowBytes; ++i) std::swap(topDown[54 + i], topDown[54 + 2 * rowBytes + i]);
    writeFile(tempPath("topdown.bmp"), topDown);
    ASSERT_TRUE(readBmpFile(tempPath("topdown.bmp"), got));
    EXPECT_EQ(got.height, 3);
    EXPECT_EQ(got.bgr, odd.bgr);

    // The full 32-bit width: 65540 is 4 in its low half, and too wide for the reader.
    Bytes wide = plainBmp(makePicture(4, 1));
    put32(wide, 18, 65540);
    writeFile(tempPath("wide.bmp"), wide);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readBmpFile(tempPath("wide.bmp"), got));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("wide.bmp"), std::string::npos);
}

TEST(PictureFiles, TruncatedPixelDataRepeatsTheLastByte) {
    const Picture p = makePicture(4, 2);
    Bytes bmp = plainBmp(p);
    bmp.resize(54 + 5);  // the first pixel and two bytes of the second
    writeFile(tempPath("short.bmp"), bmp);
    Bytes tga = plainTga(p);
    tga.resize(18 + 5);
    writeFile(tempPath("short.tga"), tga);

    Bytes expected(p.bgr.size(), p.bgr[4]);
    for (int i = 0; i < 5; ++i) expected[size_t(i)] = p.bgr[size_t(i)];
    PictureFile got;
    ASSERT_TRUE(readBmpFile(tempPath("short.bmp"), got));
    EXPECT_EQ(got.bgr, expected);
    ASSERT_TRUE(readTgaFile(tempPath("short.tga"), got));
    EXPECT_EQ(got.bgr, expected);

    // No pixel data at all: the last header byte (the high byte of a 0 field) fills them.
    bmp.resize(54);
    writeFile(tempPath("headeronly.bmp"), bmp);
    ASSERT_TRUE(readBmpFile(tempPath("headeronly.bmp"), got));
    EXPECT_EQ(got.bgr, Bytes(p.bgr.size(), 0));
}

TEST(PictureFiles, UnusableFilesAreRefusedWithTheirName) {
    const Picture p = makePicture(4, 2);
    struct Case { const char* name; Bytes bytes; bool tga; };
    Bytes noPixels = plainBmp(p);
    put32(noPixels, 18, 0);
    Bytes hugeBmp = plainBmp(p);
    put32(hugeBmp, 18, 4097);
    put32(hugeBmp, 22, 0x7FFFFFFF);
    Bytes hugeTga = plainTga(p);
    put16(hugeTga, 12, 65535);
    put16(hugeTga, 14, 65535);
    const Bytes plain = plainBmp(p);
    Bytes deepTga = plainTga(p);
    deepTga[16] = 32;
    Bytes mappedTga = plainTga(p);
    mappedTga[2] = 1;
    const Case cases[] = {
        {"eightbit.bmp", plainBmp(p, 8), false},
        {"rle.bmp", plainBmp(p, 24, 1), false},
        {"headerless.bmp", Bytes(plain.begin(), plain.begin() + 20), false},
        {"notbmp.bmp", plainTga(p), false},
        {"nopixels.bmp", noPixels, false},
        {"huge.bmp", hugeBmp, false},
        {"huge.tga", hugeTga, true},
        {"deep.tga", deepTga, true},
        {"mapped.tga", mappedTga, true},
        {"headerless.tga", Bytes(10, 0), true},
    };
    for (const Case& c : cases) {
        writeFile(tempPath(c.name), c.bytes);
        PictureFile got;
        testing::internal::CaptureStderr();
        bool ok = c.tga ? readTgaFile(tempPath(c.name), got) : readBmpFile(tempPath(c.name), got);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(err.find(c.name), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }

    PictureFile got;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readBmpFile(tempPath("absent.bmp"), got));
    EXPECT_FALSE(readTgaFile(tempPath("absent.tga"), got));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // missing pictures are silent
}

TEST(PictureFiles, TgaIdentificationOriginAndRunLength) {
    const Picture p = makePicture(3, 2);
    PictureFile got;

    Bytes withId = plainTga(p);
    withId[0] = 4;
    withId.insert(withId.begin() + 18, {'n', 'a', 'm', 'e'});
    writeFile(tempPath("id.tga"), withId);
    ASSERT_TRUE(readTgaFile(tempPath("id.tga"), got));
    EXPECT_EQ(got.bgr, p.bgr);

    Bytes topLeft = plainTga(p);
    topLeft[17] = 0x20;
    for (size_t i = 0; i < 9; ++i) std::swap(topLeft[18 + i], topLeft[18 + 9 + i]);
    writeFile(tempPath("topleft.tga"), topLeft);
    ASSERT_TRUE(readTgaFile(tempPath("topleft.tga"), got));
    EXPECT_EQ(got.bgr, p.bgr);

    // A run of four that crosses from the bottom row into the top row, then two raw pixels.
    Bytes rle = plainTga(p);
    rle[2] = 10;
    rle.resize(18);
    rle.insert(rle.end(), {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
    writeFile(tempPath("rle.tga"), rle);
    ASSERT_TRUE(readTgaFile(tempPath("rle.tga"), got));
    EXPECT_EQ(got.bgr, (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A run longer than the picture stops at its end; a file cut short repeats its last byte.
    Bytes overlong = rle;
    overlong.resize(18);
    overlong.insert(overlong.end(), {0xFF, 7, 7, 7});
    writeFile(tempPath("overlong.tga"), overlong);
    ASSERT_TRUE(readTgaFile(tempPath("overlong.tga"), got));
    EXPECT_EQ(got.bgr, Bytes(18, 7));
    Bytes cut = rle;
    cut.resize(18 + 6);
    writeFile(tempPath("cut.tga"), cut);
    ASSERT_TRUE(readTgaFile(tempPath("cut.tga"), got));
    EXPECT_EQ(got.bgr, (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4, 4, 4, 4, 4}));
}

// Files written by a common image tool must give the same pixels as the plain form.
TEST(PictureFiles, PicturesWrittenByImageMagick) {
    if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
    for (int32_t width : {5, 8}) {
        const Picture p = makePicture(width, 3);
        // The source as a PPM: top row first, red-green-blue.
        std::string ppm = "P6\n" + std::to_string(width) + " 3\n255\n";
        for (int32_t r = p.height - 1; r >= 0; --r)
            for (int32_t c = 0; c < width; ++c)
                for (int k = 2; k >= 0; --k) ppm += char(p.bgr[(size_t(r) * size_t(width) + size_t(c)) * 3 + size_t(k)]);
        std::string source = tempPath("source" + std::to_string(width) + ".ppm");
        writeFile(source, Bytes(ppm.begin(), ppm.end()));

        // Each form is checked to carry the feature it stands for: header byte & mask == value.
        struct Form { const char* options; const char* target; size_t byte; uint8_t mask, value; };
        const Form forms[] = {
            {"-type TrueColor", "default.bmp", 10, 0xFF, 138},
            {"-type TrueColor", "BMP3:bmp3.bmp", 10, 0xFF, 54},
            // This tool stores rows top first whatever origin it flags, and flags the origin
            // from the picture's orientation: a flipped picture flagged bottom-left is true.
            {"-flip -orient BottomLeft -type TrueColor", "plain.tga", 2, 0xFF, 2},
            {"-flip -orient BottomLeft -type TrueColor -set comment zerk", "comment.tga", 0, 0xFF, 4},
            {"-flip -orient BottomLeft -type TrueColor -compress RLE", "rle.tga", 2, 0xFF, 10},
            {"-type TrueColor -orient TopLeft", "topleft.tga", 17, 0x20, 0x20},
            {"-type TrueColor -orient TopLeft -compress RLE", "topleftrle.tga", 17, 0x20, 0x20},
        };
        for (const Form& f : forms) {
            std::string target = f.target;
            std::string prefix;
            if (target.rfind("BMP3:", 0) == 0) {
                prefix = "BMP3:";
                target = target.substr(5);
            }
            std::string path = tempPath(std::to_string(width) + target);
            std::string command = "convert '" + source + "' " + f.options + " '" + prefix + path + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            std::ifstream written(path, std::ios::binary);
            Bytes header(32);
            written.read(reinterpret_cast<char*>(header.data()), 32);
            EXPECT_EQ(header[f.byte] & f.mask, f.value) << target << " is not the form it should show";
            PictureFile got;
            bool tga = target.find(".tga") != std::string::npos;
            ASSERT_TRUE(tga ? readTgaFile(path, got) : readBmpFile(path, got)) << target;
            EXPECT_EQ(got.width, width) << target;
            EXPECT_EQ(got.height, 3) << target;
            EXPECT_EQ(got.bgr, p.bgr) << target << " width " << width;
        }
    }
}

}  // namespace
}  // namespace zerk
