#include "support/xvfb.h"

namespace zerk_test {

VirtualDisplay::VirtualDisplay() {}
VirtualDisplay::~VirtualDisplay() {}

}  // namespace zerk_test
