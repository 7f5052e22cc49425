// Undo's costs on the real program: typing beside the peer, an undo and a
// redo of one step on an 8 MB page, and the memory of 1000 steps.
#pragma once

namespace bench {
void MeasureUndo(int runs);
}
