#pragma once

#include "data/Connection.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tesvane::test {

// A real order database file in a temporary folder that tests open and close
// themselves (a restore needs it closed), with a few ways to fill and read it.
class BackupFixture
{
public:
    BackupFixture();
    ~BackupFixture();

    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("db.sqlite")); }
    QString error() const { return m_error; }

    // Opens (creating on first use) the database under a connection name.
    QSqlDatabase open(const QString &connectionName = QStringLiteral("fixture"));
    void close(const QString &connectionName = QStringLiteral("fixture"));

    // An order with `lines` lines of 2 pieces and 1.5 yuan each, in one
    // transaction; the header carries their sums.
    static bool addOrder(QSqlDatabase db, const QString &number, int lines);
    // "number:lines:pieces" for every order, sorted by number.
    static QStringList orders(QSqlDatabase db);
    // The same, read from any database file.
    static QStringList ordersIn(const QString &path);

    static QByteArray readAll(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace tesvane::test
