#pragma once

#include <QString>

namespace tesvane::backup {

// What a database file holds, for the list of backups.
struct DatabaseSummary
{
    qint64 orders = 0; // rows of 码单表
    qint64 lines = 0;  // rows of 详单表
};

// Checks that a file is a whole order database of this program: an SQLite
// file whose integrity check says ok and that holds the four tables.
// Reads the file only. Returns an empty text when it is, else the reason for
// the user; fills *summary when given and the file is good.
QString verifyDatabaseFile(const QString &path, DatabaseSummary *summary = nullptr);

// Counts the orders and lines of a backup without the (slow) integrity
// check, for listing. Empty text on success, else the reason.
QString readSummary(const QString &path, DatabaseSummary *summary);

} // namespace tesvane::backup
