/*
 * Finds the binary's folder through the Linux link /proc/self/exe and can make it the working
 * directory.
 */
#include "shell/program_folder.h"

#include <unistd.h>

#include <climits>

namespace zerk {

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string folder(path, size_t(n));
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return "";
    folder.erase(slash);
    // For /zerk nothing is left before the slash, so the root itself is returned.
    return folder.empty() ? "/" : folder;
}

bool enterProgramFolder() {
    std::string folder = programFolder();
    return !folder.empty() && chdir(folder.c_str()) == 0;
}

}  // namespace zerk
