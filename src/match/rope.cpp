#include "match/match.h"

namespace zerk {

void ropeUpdate(Rope&, Worm&) {}

}  // namespace zerk
