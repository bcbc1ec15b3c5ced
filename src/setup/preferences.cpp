// "Zerk prefs": the bindings and options of the two humans, the saved settings and the
// score-board values of all eight slots, as one stream of raw key bytes and numbers.
//
// The second human's first key byte follows the first human's last number directly, so a
// key that is a digit or white space there would be read as part of that number. Such a
// file is written with one extra byte, 255, between the number and the key bytes: no key
// is ever bound to 255 (the menu binds 11 to 254), it is neither a digit nor white space,
// and the reader skips it only at that place. Every other file is written in the plain
// layout, and plain files are read as they always were.
//
// Reading takes every value it can and keeps each to what the menus can produce; a value
// it cannot use takes the shipped file's value. What it could not take is said on standard
// error, and such a file is copied aside before the game first writes over it.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "weapons/player.h"
#include "setup/settings.h"
#include "shell/printable.h"

namespace zerk {

std::string preferencesPath = "Zerk prefs";
std::string shippedPreferencesPath;
bool preferencesSaving = true;

static constexpr uint8_t keyBlockMarker = 255;
// A file in the layout is well under a kilobyte; nothing past this is ever looked at.
static constexpr std::streamsize largestPreferencesFile = 64 * 1024;

// What the game shipped with (the data forge writes the same file): both humans on one
// keyboard, every slot on a team of its own, the settings' own defaults.
static const uint8_t shippedKeys[2][10] = {
    {'W', 'S', 'A', 'D', 'F', 'R', 'E', 'Z', 'Q', 'X'},
    {KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnd, KeyPageDown, KeyDelete, KeyHome, KeyInsert, KeyShift},
};
static constexpr int32_t shippedAimSpeed = 3;

// How a number is kept to what the menus produce. Clamped: beyond a bound it is that
// bound. Choice: outside the range it is the shipped value. Flag: anything but 0 is 1.
enum class Keep { Clamped, Choice, Flag };
struct Rule {
    const char* name;
    int32_t low, high;
    Keep keep;
};
static constexpr Rule flag(const char* name) { return {name, 0, 1, Keep::Flag}; }

// The setup menu's and score board's ranges. Values between two menu steps are taken as
// they are: the menus cycle on from whatever was stored.
struct SettingField {
    int32_t GameSettings::*field;
    Rule rule;
};
static const SettingField savedSettings[] = {
    {&GameSettings::mapRegrowth, {"map regrowth", 0, 500, Keep::Clamped}},
    {&GameSettings::bloodLevel, {"blood level", 0, 2000, Keep::Clamped}},
    {&GameSettings::gravity, {"gravity", -100, 200, Keep::Clamped}},
    {&GameSettings::gameSpeed, {"speed", 1, 8, Keep::Clamped}},
    {&GameSettings::maxWeapons, {"weapons in inventory", 2, inventorySlots - 1, Keep::Clamped}},
    {&GameSettings::dirtRecycling, {"dirt recycling", 0, 11, Keep::Clamped}},
    {&GameSettings::weaponRarity, {"weapon occurrence rate", 20, 99999999, Keep::Clamped}},
    {&GameSettings::teamAttack, flag("team attack")},
    {&GameSettings::reloadMapOnNewGame, flag("reload map on new game")},
    {&GameSettings::gameType, {"game type", 0, 5, Keep::Choice}},
    {&GameSettings::livesOrScoreLimit, {"lives or score", 1, 500, Keep::Clamped}},
    {&GameSettings::timeLimit, {"time limit", 10, 3600, Keep::Clamped}},
    {&GameSettings::damageScoreLimit, {"damage score", 1, 10000, Keep::Clamped}},
};
static const Rule aimSpeedRule{"aiming speed", 2, 4, Keep::Choice};
static const Rule teamRule{"team", 0, 7, Keep::Choice};
static const Rule handicapRule{"handicap", -100, 100000, Keep::Clamped};

struct PrefsReader {
    std::string path;
    std::string data;
    size_t pos = 0;
    bool ended = false;  // a value was missing: the file is cut short
    std::vector<std::string> problems;

    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool key(uint8_t& k) {
        if (pos >= data.size()) return ended = true, false;
        k = uint8_t(data[pos++]);
        return true;
    }

    // The next value: up to white space, or, right before a key block, a sign and digits
    // only (the keys follow without a space).
    bool value(std::string& text, bool keysFollow) {
        while (pos < data.size() && isSpace(data[pos])) ++pos;
        size_t start = pos;
        if (keysFollow) {
            if (pos < data.size() && (data[pos] == '-' || data[pos] == '+')) ++pos;
            while (pos < data.size() && isDigit(data[pos])) ++pos;
        } else {
            while (pos < data.size() && !isSpace(data[pos])) ++pos;
        }
        text = data.substr(start, pos - start);
        if (pos >= data.size() && text.empty()) return ended = true, false;
        return true;
    }

    void skipMarker() {
        if (pos < data.size() && uint8_t(data[pos]) == keyBlockMarker) ++pos;
    }
};

static bool wholeNumber(const std::string& text, int32_t& out) {
    size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (i == text.size() || text.size() - i > 10) return false;
    int64_t v = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (!PrefsReader::isDigit(text[k])) return false;
        v = v * 10 + (text[k] - '0');
    }
    if (text[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

static void readNumber(PrefsReader& in, const std::string& owner, int32_t& field, const Rule& rule,
                       int32_t shipped, bool keysFollow = false) {
    field = shipped;
    std::string text;
    if (!in.value(text, keysFollow)) return;
    int32_t v = 0;
    std::string what = owner + rule.name;
    if (!wholeNumber(text, v)) {
        in.problems.push_back(what + " \"" + printable(text) + "\" is not a whole number; it is taken as " +
                              std::to_string(shipped));
        return;
    }
    if (rule.keep == Keep::Flag) {
        field = v != 0;
        if (v == 0 || v == 1) return;
    } else if (v >= rule.low && v <= rule.high) {
        field = v;
        return;
    } else {
        field = rule.keep == Keep::Choice ? shipped : v < rule.low ? rule.low : rule.high;
    }
    in.problems.push_back(what + " " + std::to_string(v) + " is outside " + std::to_string(rule.low) + " to " +
                          std::to_string(rule.high) + "; it is taken as " + std::to_string(field));
}

// Codes the setup menu can bind: not the computer players' 1 to 10, not Return or Escape.
static bool bindable(uint8_t key) { return key >= 11 && key <= 254 && key != KeyReturn && key != KeyEscape; }

static void readHuman(PrefsReader& in, int32_t human) {
    Player& p = player(human);
    std::string owner = "player " + std::to_string(human + 1) + "'s ";
    int32_t badKeys = 0;
    for (int32_t k = 0; k < 10; ++k) {
        uint8_t key = shippedKeys[human][k];
        if (in.key(key) && !bindable(key)) {
            badKeys += 1;
            key = shippedKeys[human][k];
        }
        p.keys[k] = key;
    }
    if (badKeys > 0)
        in.problems.push_back(owner + "keys hold " + std::to_string(badKeys) +
                              " codes no key makes; those take the shipped keys");

    int32_t count = characters.size();
    Rule character{"character", 0, count > 0 ? count - 1 : INT32_MAX, Keep::Choice};
    int32_t shippedCharacter = count == 0 || human < count ? human : 0;
    readNumber(in, owner, p.aimSpeed, aimSpeedRule, shippedAimSpeed);
    readNumber(in, owner, p.worm.autoChangeFromMeleeAndPistol, flag("auto change from melee and pistol"), 0);
    readNumber(in, owner, p.worm.autoChangeFromEmpty, flag("auto change from empty"), 0);
    readNumber(in, owner, p.worm.character, character, shippedCharacter);
    readNumber(in, owner, p.aiControlled, flag("computer control"), 0, human == 0);
}

// Set by reading: the problems of the file read, whether it is the one the game writes,
// and the state the file holds, so that only a change is saved at the end.
static bool damagedFileToKeep = false;
static bool preferencesKnown = false;
static bool saveFailureSaid = false;
static std::string textAsKept;
static std::string preferencesText(bool seatHumans);

static bool loadFile(PrefsReader& in, const std::string& path, int& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = errno;
        return false;
    }
    in.path = path;
    in.data.resize(size_t(largestPreferencesFile) + 1);
    file.read(&in.data[0], largestPreferencesFile + 1);
    in.data.resize(size_t(file.gcount()));
    return true;
}

void readPreferences() {
    saveFailureSaid = false;
    PrefsReader in;
    int error = 0;
    bool found = loadFile(in, preferencesPath, error);
    bool own = found;
    if (!found && error != ENOENT) {
        std::fprintf(stderr, "Zerk: %s cannot be read (%s); the shipped preferences are used and changes are not saved\n",
                     printable(preferencesPath).c_str(), std::strerror(error));
        preferencesSaving = false;
    }
    // The player has none yet (a first run whose copy failed, say): the game's own are read.
    if (!found && !shippedPreferencesPath.empty() && shippedPreferencesPath != preferencesPath)
        found = loadFile(in, shippedPreferencesPath, error);
    if (std::streamsize(in.data.size()) > largestPreferencesFile) {
        in.data.resize(size_t(largestPreferencesFile));
        in.problems.push_back("the file is larger than preferences can be; only its start is read");
    }

    readHuman(in, 0);
    in.skipMarker();
    readHuman(in, 1);

    const GameSettings shipped;
    for (const SettingField& s : savedSettings) readNumber(in, "the ", settings.*s.field, s.rule, shipped.*s.field);

    for (int32_t i = 0; i < 8; ++i) {
        Player& p = player(i);
        std::string owner = "slot " + std::to_string(i + 1) + "'s ";
        readNumber(in, owner, p.worm.inPlay, flag("status"), i < 2);
        readNumber(in, owner, p.team, teamRule, i);
        readNumber(in, owner, p.damageTakenPercent, handicapRule, 100);
        readNumber(in, owner, p.damageDealtPercent, handicapRule, 100);
    }

    player(0).worm.inPlay = 1;
    player(1).worm.inPlay = 1;

    if (in.ended)
        in.problems.push_back("the file ends early; the values it lacks are the shipped ones");
    while (in.pos < in.data.size() && PrefsReader::isSpace(in.data[in.pos])) ++in.pos;
    if (in.pos < in.data.size()) in.problems.push_back("there is more after the last value; it is not read");

    const size_t shown = 4;
    for (size_t i = 0; i < in.problems.size() && i < shown; ++i)
        std::fprintf(stderr, "Zerk: %s: %s\n", printable(in.path).c_str(), in.problems[i].c_str());
    if (in.problems.size() > shown)
        std::fprintf(stderr, "Zerk: %s: and %zu more values that could not be used\n", printable(in.path).c_str(),
                     in.problems.size() - shown);

    damagedFileToKeep = own && !in.problems.empty();
    preferencesKnown = true;
    textAsKept = preferencesText(true);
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

// seatHumans: both humans counted as seated whatever the match did to them, as the
// reader seats them anyway; for telling whether anything worth saving changed.
static std::string preferencesText(bool seatHumans) {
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
        writeNumber(out, seatHumans && i < 2 ? 1 : p.worm.inPlay);
        writeNumber(out, p.team);
        writeNumber(out, p.damageTakenPercent);
        writeNumber(out, p.damageDealtPercent);
    }
    return out;
}

// A copy of the damaged file, whole, beside it; the last such copy is replaced. A file too
// large to hold in memory is moved aside instead (the new one then takes its place).
static bool keepDamagedCopy(const std::string& path, const std::string& copy) {
    struct stat s;
    if (::stat(path.c_str(), &s) != 0) return errno == ENOENT;  // gone already: nothing to lose
    if (s.st_size > 1024 * 1024) return std::rename(path.c_str(), copy.c_str()) == 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, size_t(in.gcount()));
    return replaceFileAtomically(copy, bytes);
}

bool writePreferences() {
    if (!preferencesSaving) return false;  // said when it was found out
    std::string path = followLinks(preferencesPath);
    if (damagedFileToKeep) {
        std::string copy = path + ".damaged";
        if (!keepDamagedCopy(path, copy)) {
            if (!saveFailureSaid)
                std::fprintf(stderr, "Zerk: %s is damaged and no copy of it could be kept (%s); it is not written over\n",
                             printable(path).c_str(), std::strerror(errno));
            saveFailureSaid = true;
            return false;
        }
        std::fprintf(stderr, "Zerk: %s was damaged; the file as it was is kept as %s\n", printable(path).c_str(),
                     printable(copy).c_str());
        damagedFileToKeep = false;
    }
    if (replaceFileAtomically(path, preferencesText(false))) {
        textAsKept = preferencesText(true);
        return true;
    }
    if (!saveFailureSaid)
        std::fprintf(stderr, "Zerk: %s could not be saved (%s); changes are kept until the game ends\n",
                     printable(path).c_str(), std::strerror(errno));
    saveFailureSaid = true;
    return false;
}

void saveChangedPreferences() {
    if (preferencesKnown && preferencesText(true) != textAsKept) writePreferences();
}

}  // namespace zerk
