#include "match/match.h"

namespace zerk {

void runStartup() {}
void drawLoadingScreen() {}

}  // namespace zerk
