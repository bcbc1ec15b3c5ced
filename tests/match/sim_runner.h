// Runs the headless match runner of the build as a user would, and reads what it prints.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zerk {

struct SimRun {
    int status = -1;
    std::string out;
};

inline SimRun runProgram(const std::string& commandLine) {
    SimRun r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) r.out += buffer;
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The value of a name=value line, or "" when there is none.
inline std::string value(const std::string& out, const std::string& name) {
    std::string text = "\n" + out;
    size_t at = text.find("\n" + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + 1 + name.size() + 1;
    return text.substr(start, text.find('\n', start) - start);
}

}  // namespace zerk
