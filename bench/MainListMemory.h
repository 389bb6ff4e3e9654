#pragma once

#include <QSqlDatabase>

namespace tesvane::bench {

struct ListMemory
{
    int rows = 0;
    double heapBytes = 0;    // heap the model holds after fetching every row
    double peakRssBytes = 0; // the process's peak resident size afterwards
};

// Opens the main list on every order, fetches every row and measures what
// it holds.
ListMemory mainListMemory(const QSqlDatabase &db);

} // namespace tesvane::bench
