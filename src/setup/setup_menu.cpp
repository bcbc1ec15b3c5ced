#include "view/view.h"

namespace zerk {

void setupMenuStep() {}
void drawSetupMenu() {}

}  // namespace zerk
