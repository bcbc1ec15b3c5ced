#include "shell/picture_files.h"

namespace zerk {

bool readBmpFile(const std::string&, PictureFile&) { return false; }
bool readTgaFile(const std::string&, PictureFile&) { return false; }

}  // namespace zerk
