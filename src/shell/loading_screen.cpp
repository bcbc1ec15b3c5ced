#include "match/match.h"

namespace zerk {

void drawLoadingScreen() {}

}  // namespace zerk
