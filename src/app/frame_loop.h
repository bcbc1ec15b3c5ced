// The frame: the step and draw dispatchers of the screens and the paced loop that runs
// them, one frame whenever no window event is waiting.
#pragma once
#include <cstdint>

namespace zerk {

struct World;

void stepFrame(World& world);
void drawFrame(const World& world);
// The results screen's step: it waits until Escape has been seen up once, then leaves for
// the setup menu when Return is released or Escape pressed.
void resultsStep(World& world);
extern bool resultsReturnSeen;
extern bool resultsEscapeArmed;

// One whole frame of the loop once the queue is empty: draw (unless F3 skips it), the F8
// toggle, one step, pacing, F2 slow motion and the frame rate. False when the full-screen
// toggle failed and the program must end.
bool runFrame(World& world);
// F3 held during a match shows only the frames whose match tick is a multiple of 4.
bool frameSkipsDrawing(const World& world);
// Clear, draw the current screen, show it.
void drawWholeFrame(const World& world);

}  // namespace zerk
