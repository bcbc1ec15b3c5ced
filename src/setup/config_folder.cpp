// Where the preferences and the replay file live. An installed game's folder belongs to
// the system and may be read-only, so a player's own files go to the user's config folder;
// the program's folder is used only when that one cannot be written. Each way of falling
// back is said once on standard error, and none of them writes over a player's own file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/settings.h"
#include "shell/printable.h"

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
    return replaceFileAtomically(to, bytes);
}

static void useProgramFolder(const std::string& own, const std::string& why) {
    preferencesPath = own + "/Zerk prefs";
    replayPath = own + "/replay";
    std::fprintf(stderr, "Zerk: %s; the preferences are kept in the game's folder\n", why.c_str());
}

bool choosePreferencesFolder(const std::string& programFolder) {
    std::string own = programFolder.empty() ? "." : programFolder;
    shippedPreferencesPath = own + "/Zerk prefs";
    std::string config = userConfigFolder();
    if (config.empty()) {
        useProgramFolder(own, "neither XDG_CONFIG_HOME nor HOME names a folder");
        return false;
    }
    std::string shown = printable(config);
    if (!makeFolders(config)) {
        useProgramFolder(own, "the config folder " + shown + " cannot be made (" + std::strerror(errno) + ")");
        return false;
    }
    std::string user = config + "/Zerk prefs";
    if (!canWriteIn(config)) {
        std::string why = std::strerror(errno);
        if (::access(user.c_str(), R_OK) != 0) {
            useProgramFolder(own, "the config folder " + shown + " cannot be written (" + why + ")");
            return false;
        }
        // The player's own file is read, and left as it is.
        preferencesPath = user;
        replayPath = own + "/replay";
        preferencesSaving = false;
        std::fprintf(stderr, "Zerk: the config folder %s cannot be written (%s); the preferences are read from it, but changes are not saved\n",
                     shown.c_str(), why.c_str());
        return false;
    }
    preferencesPath = user;
    replayPath = config + "/replay";
    // First run: the preferences that came with the game (or that an earlier version kept
    // beside the program) become the player's own. Should that fail, the reader falls back
    // on the game's copy, and the first save tries again.
    if (::access(user.c_str(), F_OK) != 0 && ::access(shippedPreferencesPath.c_str(), R_OK) == 0 &&
        !copyFile(shippedPreferencesPath, user))
        std::fprintf(stderr, "Zerk: the game's preferences could not be copied to %s (%s); they are read from the game's folder\n",
                     printable(user).c_str(), std::strerror(errno));
    return true;
}

// No link is followed: the file is emptied at every start, and emptying a link's target
// would destroy whatever the link points at. Non-blocking, so that a pipe there cannot hold
// the start; the file itself is never written.
void createReplayFile() {
    int fd = ::open(replayPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno == ELOOP)
        std::fprintf(stderr, "Zerk: %s is a symbolic link; it is left as it is\n", printable(replayPath).c_str());
}

}  // namespace zerk
