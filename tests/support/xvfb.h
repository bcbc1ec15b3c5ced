// A private virtual display for the tests that need one, and the means to drive a real
// window on it as a player would: key presses, window geometry, screenshots.
#pragma once
#include <string>

namespace zerk_test {

// Starts Xvfb on a free display number and points DISPLAY at it; stops it on destruction.
struct VirtualDisplay {
    VirtualDisplay();
    ~VirtualDisplay();
    bool ok() const { return pid > 0; }
    int pid = -1;
    std::string display;
};

}  // namespace zerk_test
