#include "view/view.h"

namespace zerk {

void drawResults() {}

}  // namespace zerk
