// Where the preferences and the replay file live. An installed game's folder belongs to
// the system and may be read-only, so a player's own files go to the user's config folder;
// the program's folder is used only when that one cannot be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "setup/settings.h"

namespace zerk {

std::string replayPath = "replay";

// The reader never looks past its first 64 KiB, so neither does the take-over.
static constexpr size_t largestTakenOver = 64 * 1024;

std::string userConfigFolder() {
    // Relative values are to be ignored, as if unset.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zerk";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/zerk";
    return "";
}

static bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Permission bits do not tell (the superuser ignores them; a read-only mount does not), so
// the folder is asked by making a file in it.
static bool canWriteIn(const std::string& folder) {
    std::string probe = folder + "/.write-test-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

static bool copyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::string bytes(largestTakenOver, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), in));
    std::fclose(in);
    std::string temporary = to + ".new";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), to.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

bool choosePreferencesFolder(const std::string& programFolder) {
    std::string own = programFolder.empty() ? "." : programFolder;
    std::string config = userConfigFolder();
    if (config.empty() || !makeFolders(config) || !canWriteIn(config)) {
        preferencesPath = own + "/Zerk prefs";
        replayPath = own + "/replay";
        return false;
    }
    preferencesPath = config + "/Zerk prefs";
    replayPath = config + "/replay";
    // First run: the preferences that came with the game (or that an earlier version kept
    // beside the program) become the player's own.
    if (::access(preferencesPath.c_str(), F_OK) != 0) copyFile(own + "/Zerk prefs", preferencesPath);
    return true;
}

}  // namespace zerk
