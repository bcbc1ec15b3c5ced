#include "view/view.h"

namespace zerk {

void drawPlayerView(Player&) {}

}  // namespace zerk
