#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tesvane::backup {

struct BackupStamp
{
    QString fileName;
    QDateTime taken;
};

// The keep rule: the newest `keep` backups stay (at least one, whatever the
// setting says), and so does the newest backup of each of the twelve
// calendar months up to and including the month of `now`. Returns the file
// names of all others, in the order given.
QStringList backupsToRemove(const QList<BackupStamp> &backups, int keep, const QDateTime &now);

} // namespace tesvane::backup
