#include "match/match.h"

namespace zerk {

BoundedArray<FloatingMessage> floatingMessages;
int32_t matchTick = 0;
int32_t matchEndTick = 0;
BoundedArray2D<int32_t> teamRoster(8, 8, -1);

void addFloatingMessage(const std::string&, float, float, float, float, int32_t) {}
void rebuildTeamRoster() {}
void matchUpdate() {}
void newGame() {}

}  // namespace zerk
