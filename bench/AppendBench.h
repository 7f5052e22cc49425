// The benchmark's /append figures: a start that appends to a running hidden
// pad, beside a start that shows it (/show), from start to end.
#pragma once

namespace bench {

// Measures runs times after a warm-up and prints its own table.
void MeasureAppend(int runs);

}
