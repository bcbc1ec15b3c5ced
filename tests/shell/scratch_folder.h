// A folder for the files a test writes, removed again by the process that made it (not by
// the children death tests fork, which share it).
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zerk {

struct ScratchFolder {
    std::string path;
    pid_t owner = getpid();

    explicit ScratchFolder(const std::string& stem) {
        std::string pattern = testing::TempDir() + "zerk_" + stem + "_XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (getpid() == owner && !path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
};

}  // namespace zerk
