#pragma once

#include "LineSums.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

namespace tesvane::data {

class SqliteStatement;

// One row of 详单表 (a tally line). Read back, the numbers are as the engine
// returns them; a null QVariant is an empty column.
struct LineRow
{
    qint64 id = 0; // 0 while never written
    QString orderNumber;
    QString species;
    QVariant length;
    QVariant height;
    QVariant diameter;
    QVariant pieces;
    QVariant volume;
    QVariant unitPrice;
    QVariant value;
};

// SQL aggregate terms that sum lines of 详单表 to the same values as
// addLine: pieces, and volume and value in ten-thousandths (Fixed4 units).
// Where oddLines is not 0 some line holds a value the SQL sum may round
// differently; sum such lines one by one with addLine. The prefix qualifies
// the columns ("l." for a table alias, or empty). The terms are fixed
// texts: they carry no outside input.
struct ExactSumTerms
{
    QString oddLines;
    QString pieces;
    QString volumeUnits;
    QString valueUnits;
};
ExactSumTerms exactSumTerms(const QSqlDatabase &db, const QString &prefix);

// What one line adds to those sums, over the columns of the prefix ("new."
// in a trigger): true where the line is plain (the sums take it exactly),
// its pieces, and its volume and value in ten-thousandths.
struct LineTerms
{
    QString plain;
    QString pieces;
    QString volumeUnits;
    QString valueUnits;
};
LineTerms lineTerms(const QSqlDatabase &db, const QString &prefix);

// Reads and writes 详单表 on one connection by bound parameters. Every
// method returns an empty text (or true) on success, else the engine's
// message. Writes run inside the caller's transaction.
class LineTable
{
public:
    explicit LineTable(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every line of an order, in the order they were written (ID).
    QString readOrder(const QString &orderNumber, QList<LineRow> *rows) const;
    // The lines of an order whose IDs lie from first to last, in ID order.
    QString readRange(const QString &orderNumber, qint64 first, qint64 last,
                      QList<LineRow> *rows) const;
    // The IDs of an order's lines in ID order and the sums of the lines.
    QString readIdsAndSums(const QString &orderNumber, QList<qint64> *ids, LineSums *sums) const;

    // Stores a line under its orderNumber and gives back its new ID. The
    // statement stays prepared for the next insert: a save writes up to
    // thousands of lines, and preparing each one took most of its time.
    bool insert(const LineRow &row, qint64 *newId, QString *error);
    // Writes every column of a stored line except 订单编号; 高 only when
    // withHeight (a log line's change leaves it alone). A line no longer
    // stored is an error.
    bool update(const LineRow &row, bool withHeight, QString *error);
    bool remove(qint64 id, QString *error);
    // Every line of an order.
    bool removeOrder(const QString &orderNumber, QString *error);

private:
    bool insertIntoFile(const LineRow &row, qint64 *newId, QString *error);

    QSqlDatabase m_db;
    QSqlQuery m_insert;
    bool m_insertPrepared = false;
    // On SQLite the insert goes straight to the engine.
    std::shared_ptr<SqliteStatement> m_fileInsert;
};

} // namespace tesvane::data
