// Where this program lives: the game and its tools name every data file relative to it.
#pragma once
#include <string>

namespace zerk {

// The folder of the running binary, without a trailing slash; empty when it cannot be told.
std::string programFolder();
// Makes that folder the working folder; false when it cannot.
bool enterProgramFolder();

}  // namespace zerk
