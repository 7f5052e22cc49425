// Undo's costs on the real program: typing beside the peer, an undo and a
// redo of one step on an 8 MB page, and the memory of 1000 steps.
#pragma once

namespace bench {
// With typingOnly, no undo and redo (for a program without them).
void MeasureUndo(int runs, bool typingOnly);
}
