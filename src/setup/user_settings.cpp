/*
 * Moves one shared settings object between memory and its text file. Reading resets the object,
 * cuts each line at its equals sign and hands the two halves to a check for that name, which
 * stores a value only once it passes. Lines with other names wait in a list that writing appends
 * after the known settings, so a write rebuilds the file from the object and that list alone.
 * Reading therefore has to come before the first write, or those extra lines are lost.
 */
#include "setup/user_settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "setup/settings.h"

namespace zerk {

UserSettings userSettings;

// Lines of names this build does not know, kept as they were read.
static std::vector<std::string> unknownLines;

// The file is a few hundred bytes; a huge one is not ours and is not read.
static constexpr std::streamsize largestSettingsFile = 64 * 1024;

// A preferences path of "a/b/prefs" gives "a/b/settings.txt"; with no slash the name is relative
// to the working directory.
std::string userSettingsPath() {
    size_t slash = preferencesPath.find_last_of('/');
    if (slash == std::string::npos) return "settings.txt";
    return preferencesPath.substr(0, slash + 1) + "settings.txt";
}

// The file is read in binary, so a line ending in CR LF still carries its CR here; without "\r" in
// the set, "80\r" would fail as a number.
static std::string trimmed(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Eleven characters are enough for "-2147483648". The output is written only on success, so a
// refused value leaves the field as it was.
static bool readNumber(const std::string& text, int32_t low, int32_t high, int32_t& out) {
    if (text.empty() || text.size() > 11) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Text left after the digits refuses the whole value: "80%" stops at the percent sign.
    if (*end != '\0' || value < low || value > high) return false;
    out = int32_t(value);
    return true;
}

static bool readFlag(const std::string& text, bool& out) {
    int32_t v;
    if (!readNumber(text, 0, 1, v)) return false;
    out = v == 1;
    return true;
}

// A map name is a plain file name inside maps/: no folder parts, nothing hidden.
static bool readMapName(const std::string& text, std::string& out) {
    // Empty text passes, as it stands for the default list; the leading dot test also refuses
    // "..".
    if (text.size() > 200 || text.find('/') != std::string::npos ||
        text.find('\\') != std::string::npos || (!text.empty() && text[0] == '.'))
        return false;
    // Unsigned, so the bytes of a UTF-8 name count as 128 and up instead of as negative numbers
    // below 32.
    for (unsigned char c : text)
        if (c < 32 || c == 127) return false;
    out = text;
    return true;
}

// A name or an address as the network screen lets them be typed: printable, short.
static bool readNetText(const std::string& text, size_t longest, std::string& out) {
    if (text.size() > longest) return false;
    for (unsigned char c : text)
        if (c < 32 || c > 126) return false;
    out = text;
    return true;
}

// Returns false for a known name with a bad value; unknown names are kept aside.
static bool applyLine(const std::string& name, const std::string& value, UserSettings& s) {
    if (name == "map") return readMapName(value, s.map);
    if (name == "sound_volume") return readNumber(value, 0, 100, s.soundVolume);
    if (name == "sound_effects") return readFlag(value, s.soundEffects);
    if (name == "name_tags") return readFlag(value, s.nameTags);
    if (name == "safe_spawns") return readFlag(value, s.safeSpawns);
    if (name == "computer_players") return readNumber(value, 0, 2, s.computerSkill);
    if (name == "net_name") return readNetText(value, 16, s.netName);
    if (name == "net_humans") return readNumber(value, 1, 2, s.netHumans);
    if (name == "net_port") return readNumber(value, 1, 65535, s.netPort);
    if (name == "net_address") return readNetText(value, 64, s.netAddress);
    return true;
}

// Keep these names the same as in applyLine. A setting missing here would be applied and also kept
// as unknown: after a change from 50 to 60 the file would hold 60 and then the old 50, and the
// later line wins on the next read.
static bool knownName(const std::string& name) {
    return name == "map" || name == "sound_volume" || name == "sound_effects" ||
           name == "name_tags" || name == "safe_spawns" || name == "computer_players" || name == "net_name" ||
           name == "net_humans" || name == "net_port" || name == "net_address";
}

void readUserSettings() {
    userSettings = UserSettings();
    unknownLines.clear();
    std::string path = userSettingsPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    // Room for one byte past the limit: 65536 bytes are accepted, while a 65537th shows the file
    // is too large.
    std::string data(size_t(largestSettingsFile) + 1, '\0');
    in.read(&data[0], largestSettingsFile + 1);
    // A short file ends the read in a failed state, but gcount still gives the bytes that arrived.
    data.resize(size_t(in.gcount()));
    if (std::streamsize(data.size()) > largestSettingsFile) {
        std::fprintf(stderr, "%s: too large to be a settings file; using the defaults\n", path.c_str());
        return;
    }

    std::istringstream lines(data);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        std::string text = trimmed(line);
        // Blank and "#" lines are not stored, so the next write leaves them out.
        if (text.empty() || text[0] == '#') continue;
        // Only the first equals sign divides the line, so "map = a=b" gives the value "a=b".
        size_t equals = text.find('=');
        std::string name = equals == std::string::npos ? "" : trimmed(text.substr(0, equals));
        std::string value = equals == std::string::npos ? "" : trimmed(text.substr(equals + 1));
        if (name.empty() || !applyLine(name, value, userSettings)) {
            std::fprintf(stderr, "%s: line %d is not a setting this game can use; it keeps its default\n",
                         path.c_str(), number);
            continue;
        }
        if (!knownName(name)) unknownLines.push_back(text);
    }
}

bool writeUserSettings() {
    const UserSettings& s = userSettings;
    std::string text = "# Zerk's own settings; the keys and match settings are in \"Zerk prefs\".\n";
    text += "map = " + s.map + "\n";
    text += "sound_volume = " + std::to_string(s.soundVolume) + "\n";
    // Flags are written as 0 or 1, the only forms readFlag takes back.
    text += "sound_effects = " + std::to_string(int(s.soundEffects)) + "\n";
    text += "name_tags = " + std::to_string(int(s.nameTags)) + "\n";
    text += "safe_spawns = " + std::to_string(int(s.safeSpawns)) + "\n";
    text += "computer_players = " + std::to_string(s.computerSkill) + "\n";
    text += "net_name = " + s.netName + "\n";
    text += "net_humans = " + std::to_string(s.netHumans) + "\n";
    text += "net_port = " + std::to_string(s.netPort) + "\n";
    text += "net_address = " + s.netAddress + "\n";
    for (const std::string& line : unknownLines) text += line + "\n";

    std::string path = userSettingsPath();
    if (replaceFileAtomically(path, text)) return true;
    std::fprintf(stderr, "%s: could not be written; settings changed now are kept until the game ends\n",
                 path.c_str());
    return false;
}

}  // namespace zerk
