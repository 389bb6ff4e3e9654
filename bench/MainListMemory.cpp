#include "MainListMemory.h"

#include "app/OrderListModel.h"

#include <QFile>
#include <malloc.h>

namespace tesvane::bench {

namespace {

double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

} // namespace

double peakRssBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

bool resetPeakRss()
{
    malloc_trim(0); // what earlier work freed leaves the count too
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

ListMemory mainListMemory(const QSqlDatabase &db)
{
    ListMemory result;
    const double before = heapInUse();
    app::OrderListModel model(db);
    if (!model.showAll().isEmpty())
        return result;
    while (model.canFetchMore())
        model.fetchMore();
    result.rows = model.rowCount();
    result.heapBytes = heapInUse() - before;
    result.peakRssBytes = peakRssBytes();
    return result;
}

} // namespace tesvane::bench
