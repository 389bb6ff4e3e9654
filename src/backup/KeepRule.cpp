#include "KeepRule.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace tesvane::backup {

namespace {

constexpr int keptMonths = 12;

int monthIndex(const QDate &date)
{
    return date.year() * 12 + date.month() - 1;
}

} // namespace

QStringList backupsToRemove(const QList<BackupStamp> &backups, int keep, const QDateTime &now)
{
    QList<BackupStamp> newestFirst = backups;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const BackupStamp &a, const BackupStamp &b) {
                         if (a.taken != b.taken)
                             return a.taken > b.taken;
                         return a.fileName > b.fileName;
                     });

    QSet<QString> kept;
    const int newest = std::max(keep, 1);
    for (int i = 0; i < newestFirst.size() && i < newest; ++i)
        kept.insert(newestFirst[i].fileName);

    const int lastMonth = monthIndex(now.date());
    QSet<int> monthsCovered;
    for (const BackupStamp &backup : std::as_const(newestFirst)) {
        const int month = monthIndex(backup.taken.date());
        if (month > lastMonth || month <= lastMonth - keptMonths || monthsCovered.contains(month))
            continue;
        monthsCovered.insert(month);
        kept.insert(backup.fileName);
    }

    QStringList removed;
    for (const BackupStamp &backup : backups) {
        if (!kept.contains(backup.fileName))
            removed << backup.fileName;
    }
    return removed;
}

} // namespace tesvane::backup
