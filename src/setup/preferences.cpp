// "Zerk prefs": the bindings and options of the two humans, the saved settings and the
// score-board values of all eight slots, as one stream of raw key bytes and numbers.
//
// The second human's first key byte follows the first human's last number directly, so a
// key that is a digit or white space there would be read as part of that number. Such a
// file is written with one extra byte, 255, between the number and the key bytes: no key
// is ever bound to 255 (the menu binds 11 to 254), it is neither a digit nor white space,
// and the reader skips it only at that place. Every other file is written in the plain
// layout, and plain files are read as they always were.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "weapons/player.h"
#include "setup/settings.h"

namespace zerk {

std::string preferencesPath = "Zerk prefs";

static constexpr uint8_t keyBlockMarker = 255;
// A file in the layout is well under a kilobyte; nothing past this is ever looked at.
static constexpr std::streamsize largestPreferencesFile = 64 * 1024;

struct Range {
    int32_t low, high;
};
static constexpr Range anyValue{INT32_MIN, INT32_MAX};

// Numbers the game cannot run with (a divisor of 0, loops or allocations of billions, an end
// tick that overflows) are ignored: the field keeps its value and reading goes on. Anything
// else is taken as read, as the menus cycle onwards from whatever was stored.
struct SettingField {
    int32_t GameSettings::*field;
    Range range;
};
static const SettingField savedSettings[] = {
    {&GameSettings::mapRegrowth, {-1000000, 10000}},
    {&GameSettings::bloodLevel, {-1000000, 10000}},
    {&GameSettings::gravity, {-10000, 10000}},
    {&GameSettings::gameSpeed, {-100, 100}},
    {&GameSettings::maxWeapons, {2, inventorySlots - 1}},
    {&GameSettings::dirtRecycling, {-1000, 1000}},
    {&GameSettings::weaponRarity, {1, INT32_MAX}},
    {&GameSettings::teamAttack, anyValue},
    {&GameSettings::reloadMapOnNewGame, anyValue},
    {&GameSettings::gameType, anyValue},
    {&GameSettings::livesOrScoreLimit, {-1000000, 1000000}},
    {&GameSettings::timeLimit, {-10000000, 10000000}},
    {&GameSettings::damageScoreLimit, anyValue},
};

struct PrefsReader {
    std::string data;
    size_t pos = 0;
    bool failed = false;

    void readKey(uint8_t& key) {
        if (failed || pos >= data.size()) {
            failed = true;
            return;
        }
        key = uint8_t(data[pos++]);
    }

    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    void readInt(int32_t& field, Range range = anyValue) {
        if (failed) return;
        while (pos < data.size() && isSpace(data[pos])) ++pos;
        bool negative = false;
        if (pos < data.size() && (data[pos] == '-' || data[pos] == '+')) negative = data[pos++] == '-';
        int64_t value = 0;
        bool digits = false, overflow = false;
        while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
            digits = true;
            if (!overflow) value = value * 10 + (data[pos] - '0');
            if (value > int64_t(INT32_MAX) + 1) overflow = true;
            ++pos;
        }
        if (negative) value = -value;
        if (!digits || overflow || value > INT32_MAX || value < INT32_MIN) {
            failed = true;
            return;
        }
        if (value >= range.low && value <= range.high) field = int32_t(value);
    }

    void skipMarker() {
        if (!failed && pos < data.size() && uint8_t(data[pos]) == keyBlockMarker) ++pos;
    }
};

static void readHuman(PrefsReader& in, Player& p) {
    for (uint8_t& key : p.keys) in.readKey(key);
    in.readInt(p.aimSpeed);
    in.readInt(p.worm.autoChangeFromMeleeAndPistol);
    in.readInt(p.worm.autoChangeFromEmpty);
    in.readInt(p.worm.character);
    in.readInt(p.aiControlled);
}

void readPreferences() {
    PrefsReader in;
    std::ifstream file(preferencesPath, std::ios::binary);
    if (file) {
        in.data.resize(size_t(largestPreferencesFile));
        file.read(&in.data[0], largestPreferencesFile);
        in.data.resize(size_t(file.gcount()));
    } else {
        in.failed = true;
    }

    readHuman(in, player(0));
    in.skipMarker();
    readHuman(in, player(1));

    for (const SettingField& s : savedSettings) in.readInt(settings.*s.field, s.range);

    for (int32_t i = 0; i < 8; ++i) {
        Player& p = player(i);
        in.readInt(p.worm.inPlay);
        in.readInt(p.team);
        in.readInt(p.damageTakenPercent);
        in.readInt(p.damageDealtPercent);
    }

    player(0).worm.inPlay = 1;
    player(1).worm.inPlay = 1;
}

static void writeNumber(std::string& out, int32_t v) {
    out += ' ';
    out += std::to_string(v);
}

// A key of 255 there gets the marker too, so that the reader does not take it for one.
static bool needsMarker(uint8_t firstKey) {
    return (firstKey >= '0' && firstKey <= '9') || PrefsReader::isSpace(char(firstKey)) ||
           firstKey == keyBlockMarker;
}

static std::string preferencesText() {
    std::string out;
    for (int32_t slot = 0; slot < 2; ++slot) {
        const Player& p = player(slot);
        if (slot == 1 && needsMarker(p.keys[0])) out += char(keyBlockMarker);
        for (uint8_t key : p.keys) out += char(key);
        writeNumber(out, p.aimSpeed);
        writeNumber(out, p.worm.autoChangeFromMeleeAndPistol);
        writeNumber(out, p.worm.autoChangeFromEmpty);
        writeNumber(out, p.worm.character);
        writeNumber(out, p.aiControlled);
    }
    for (const SettingField& s : savedSettings) writeNumber(out, settings.*s.field);
    for (int32_t i = 0; i < 8; ++i) {
        const Player& p = player(i);
        writeNumber(out, p.worm.inPlay);
        writeNumber(out, p.team);
        writeNumber(out, p.damageTakenPercent);
        writeNumber(out, p.damageDealtPercent);
    }
    return out;
}

static bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

static std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new file is complete and on the disk before it takes the old one's name, so a crash
// or a full disk leaves either the old file or the new one, never a part of one.
bool replaceFileAtomically(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void writePreferences() { replaceFileAtomically(preferencesPath, preferencesText()); }

}  // namespace zerk
