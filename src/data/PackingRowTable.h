#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tesvane::data {

// One row of an imported packing list (来货码单表): the size as it went into
// the tally (长 in metres, 径 in whole centimetres: the national check
// sizes), the same sizes as the list gave them (value and unit code; null
// in rows stored before they were kept), the pieces, and the supplier's
// declared volume (null when the list gives none) with its unit code (empty:
// the supplier scale's unit).
struct PackingRow
{
    QString orderNumber;
    int rowNumber = 0; // as the spreadsheet showed it
    QString bundle;
    QString species;
    double length = 0;
    int diameter = 0;
    QVariant givenLength;
    QString givenLengthUnit;
    QVariant givenDiameter;
    QString givenDiameterUnit;
    qint64 pieces = 0;
    QVariant declared;
    QString declaredUnit;
    QString supplierScale;
};

// What an order was imported from (来货码单导入表).
struct PackingImport
{
    QString orderNumber;
    QString file; // the file's name, without its folder
    int rows = 0;    // rows imported
    int leftOut = 0; // rows with problems the user chose to leave out
};

// Per tally line of an order (species, length, diameter): the sum of the
// declared volumes of its packing rows and the supplier's scale name.
struct DeclaredLine
{
    QString species;
    double length = 0;
    int diameter = 0;
    double declared = 0;
    QString supplierScale;
    QString declaredUnit; // empty: the supplier scale's unit
};

// One size as the supplier gave it for the logs of a tally line (species,
// length, diameter as the tally holds them): value and unit code each.
struct GivenSizeRow
{
    QString species;
    double length = 0;
    int diameter = 0;
    double givenLength = 0;
    QString givenLengthUnit;
    double givenDiameter = 0;
    QString givenDiameterUnit;
};

// Reads and writes 来货码单表 by bound parameters. Writes run inside the
// caller's transaction (the order's save or its deletion).
class PackingRowTable
{
public:
    explicit PackingRowTable(QSqlDatabase db) : m_db(std::move(db)) {}

    // Stores one row; the statement stays prepared for the next.
    bool insert(const PackingRow &row, QString *error);
    bool insertImport(const PackingImport &import, QString *error);
    // The rows and the import note of an order.
    bool removeOrder(const QString &orderNumber, QString *error);
    // *found false for an order that was not imported.
    QString readImport(const QString &orderNumber, PackingImport *import, bool *found) const;
    // The orders imported with this many rows, in number order: the only
    // ones that can hold a list of that length again.
    QString ordersImportedWithRows(int rows, QStringList *orderNumbers) const;

    // Every row of an order in row order.
    QString readOrder(const QString &orderNumber, QList<PackingRow> *rows) const;
    // The declared volumes summed per tally line, only over rows that
    // declare one; empty for an order without declared volumes.
    QString declaredByLine(const QString &orderNumber, QList<DeclaredLine> *lines) const;

    // Each different size the rows of an order gave, once per tally line,
    // in no particular order; rows stored before sizes were kept as given
    // are left out. Made by the engine: an order of a million
    // rows gives only its different sizes.
    QString givenSizesByLine(const QString &orderNumber,
                             const std::function<void(const GivenSizeRow &)> &each) const;

private:
    QSqlDatabase m_db;
    QSqlQuery m_insert;
    bool m_insertPrepared = false;
};

} // namespace tesvane::data

// Lists of thousands of rows grow by moving their memory.
Q_DECLARE_TYPEINFO(tesvane::data::PackingRow, Q_RELOCATABLE_TYPE);
