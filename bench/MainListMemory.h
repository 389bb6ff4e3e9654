#pragma once

#include <QSqlDatabase>

namespace tesvane::bench {

struct ListMemory
{
    int rows = 0;
    double heapBytes = 0;    // heap the model holds after fetching every row
    double peakRssBytes = 0; // the process's peak resident size afterwards
};

// The process's peak resident size so far (VmHWM), in bytes; 0 when the
// system does not say.
double peakRssBytes();
// Starts the peak anew from the present size (Linux: clear_refs 5); false
// when the system does not allow it, and the peak then covers all before.
bool resetPeakRss();

// Opens the main list on every order, fetches every row and measures what
// it holds.
ListMemory mainListMemory(const QSqlDatabase &db);

} // namespace tesvane::bench
