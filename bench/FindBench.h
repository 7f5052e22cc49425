// The benchmark's Find figures: F3 across 51 pages to a match on the last one.
#pragma once

namespace bench {

// Measures runs times after a warm-up and prints its own table.
void MeasureFind(int runs);
// Find Next for texts of 255 bytes that nearly match all through an 8 MB
// page, against a plain word, to the box that says neither is anywhere.
void MeasureNearMatchFind(int runs);

}
