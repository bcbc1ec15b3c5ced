#include "match/match.h"

namespace zerk {

void runStartup() {}

}  // namespace zerk
