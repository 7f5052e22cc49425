// The typing pause during an automatic save (bench/AutoSaveBench.cpp).
#pragma once
#include "Table.h"
#include "Texts.h"

namespace bench {

// Keys typed into a page of size bytes: while no save is under way, and at
// moments when the program's automatic save runs.
void MeasureTypingDuringAutoSave(int runs, size_t size, Series& quiet, Series& duringSave);

}
