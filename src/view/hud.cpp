#include "view/view.h"

namespace zerk {

void drawHud(Player&) {}

}  // namespace zerk
