// The benchmark's Find figures: F3 across 51 pages to a match on the last one.
#pragma once

namespace bench {

// Measures runs times after a warm-up and prints its own table.
void MeasureFind(int runs);

}
