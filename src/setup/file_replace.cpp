// Writing a file of the player's so that it is never left half written, and so that a
// symbolic link to it stays a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "setup/settings.h"

namespace zerk {

static bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

static std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, so that a linked file is
// written where it lives and the link stays. A loop of links gives up at the last one.
std::string followLinks(const std::string& path) {
    std::string at = path;
    for (int32_t hops = 0; hops < 16; ++hops) {
        struct stat s;
        if (::lstat(at.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return at;
        char target[4096];
        ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n <= 0 || size_t(n) >= sizeof target) return at;
        std::string next(target, size_t(n));
        at = next[0] == '/' ? next : folderOf(at) + "/" + next;
    }
    return at;
}

// The new file is complete and on the disk before it takes the old one's name, so a crash
// or a full disk leaves either the old file or the new one, never a part of one. On
// failure errno says why.
bool replaceFileAtomically(const std::string& linkedPath, const std::string& text) {
    std::string path = followLinks(linkedPath);
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace zerk
