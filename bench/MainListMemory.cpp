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

double peakRss()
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

} // namespace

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
    result.peakRssBytes = peakRss();
    return result;
}

} // namespace tesvane::bench
