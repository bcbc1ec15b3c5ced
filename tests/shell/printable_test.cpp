/*
 * Checks that printable keeps plain ASCII, writes control bytes and those from 0x7f up as \x with
 * two hex digits, and cuts long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/printable.h"

namespace zerk {
namespace {

TEST(Printable, NoByteOfAFileReachesATerminalAsAControl) {
    struct Case { std::string text, shown; };
    // The explicit length 11 (6 + 1 + 4) keeps the zero byte and what follows it inside the
    // string.
    const Case cases[] = {
        {"maps\\rootcaves.bmp", "maps\\rootcaves.bmp"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("pistol\0../x", 11), "pistol\\x00../x"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"\xc3\xa9", "\\xc3\\xa9"},
        {std::string(301, 'a'), std::string(300, 'a') + "..."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown);
}

}  // namespace
}  // namespace zerk
