// The hide with many pages: the registry follows every hide, and the user
// must not wait for it.
#pragma once
#include "Table.h"

namespace bench {

struct HideSeries {
    Series hidden;   // Esc until the window is hidden
    Series idle;     // Esc until the program takes messages again, its registry written
};

// 50 pages of 1 KB; before each hide the caret moves, so the shown page's view is written.
void MeasureHideWithManyPages(int runs, HideSeries& series);
void AddHideWithManyPagesRows(Table& table, const HideSeries& series, const Series& floorHide);

}
