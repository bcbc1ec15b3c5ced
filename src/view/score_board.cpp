#include "view/view.h"

namespace zerk {

void drawScoreBoard() {}
void stepScoreBoard() {}

}  // namespace zerk
