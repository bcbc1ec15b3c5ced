// Names and values from data files as a message may show them: a terminal must not take
// a byte of a file for a control sequence, and a NUL must not end the text early.
#pragma once
#include <string>

namespace zerk {

// Control characters, DEL and bytes above 127 become \xNN, a backslash stays as it is
// (game paths are written with them), everything else is kept. At most 300 bytes of the
// text are shown; a longer one ends in "...".
std::string printable(const std::string& text);

}  // namespace zerk
