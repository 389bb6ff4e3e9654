#include "OrderSummaries.h"

#include "LineTable.h"
#include "Names.h"
#include "SchemaVersion.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tesvane::data {

namespace {

using namespace names;

const QString keyColumns = bracketedList({summaryOrderNumber, summarySpecies});
const QString sumColumns =
    bracketedList({summaryLines, summaryPieces, summaryVolumeUnits, summaryValueUnits, summaryOddLines});

QString speciesOf(const QString &prefix)
{
    return QStringLiteral("COALESCE(%1[%2], '')").arg(prefix, lineSpecies);
}

// What one line (over prefix "new.", "old." or a table alias) adds to the
// sums of its row: a line the sums cannot take exactly is only counted, the
// statistics then sum its order's lines one by one.
struct Contribution
{
    QString pieces;
    QString volumeUnits;
    QString valueUnits;
    QString odd;
};

Contribution contributionOf(const QSqlDatabase &db, const QString &prefix)
{
    const LineTerms line = lineTerms(db, prefix);
    const QString plainOr0 = QStringLiteral("CASE WHEN %1 THEN COALESCE(%2, 0) ELSE 0 END");
    return {plainOr0.arg(line.plain, line.pieces), plainOr0.arg(line.plain, line.volumeUnits),
            plainOr0.arg(line.plain, line.valueUnits),
            QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END").arg(line.plain)};
}

// Adds the line of the prefix to its order's row; lines without an order
// number belong to no order and are left out.
QString addLine(const QSqlDatabase &db, const QString &prefix)
{
    const Contribution c = contributionOf(db, prefix);
    QStringList sums;
    for (const QString &column : {summaryLines, summaryPieces, summaryVolumeUnits,
                                  summaryValueUnits, summaryOddLines})
        sums << QStringLiteral("[%1] = [%1] + excluded.[%1]").arg(column);
    return QStringLiteral("INSERT INTO [%1] (%2, %3) SELECT %4[%5], %6, 1, %7, %8, %9, %10 "
                          "WHERE %4[%5] IS NOT NULL ON CONFLICT (%2) DO UPDATE SET %11;")
        .arg(summaryTable, keyColumns, sumColumns, prefix, lineOrderNumber, speciesOf(prefix),
             c.pieces, c.volumeUnits, c.valueUnits)
        .arg(c.odd, sums.join(QStringLiteral(", ")));
}

// Takes the line of the prefix away again; a row left without lines goes.
QString subtractLine(const QSqlDatabase &db, const QString &prefix)
{
    const Contribution c = contributionOf(db, prefix);
    const QString match = QStringLiteral("[%1] = %2[%3] AND [%4] = %5")
                              .arg(summaryOrderNumber, prefix, lineOrderNumber, summarySpecies,
                                   speciesOf(prefix));
    return QStringLiteral("UPDATE [%1] SET [%2] = [%2] - 1, [%3] = [%3] - %4, [%5] = [%5] - %6, "
                          "[%7] = [%7] - %8, [%9] = [%9] - %10 WHERE %11; "
                          "DELETE FROM [%1] WHERE %11 AND [%2] = 0;")
        .arg(summaryTable, summaryLines, summaryPieces, c.pieces, summaryVolumeUnits,
             c.volumeUnits, summaryValueUnits, c.valueUnits, summaryOddLines)
        .arg(c.odd, match);
}

// Every stored line's sums, for a database that had none kept.
QString fillFromLines(const QSqlDatabase &db)
{
    const Contribution c = contributionOf(db, QStringLiteral("l."));
    return QStringLiteral("INSERT INTO [%1] (%2, %3) SELECT l.[%4], %5, count(*), sum(%6), sum(%7), "
                          "sum(%8), sum(%9) FROM [%10] l WHERE l.[%4] IS NOT NULL GROUP BY l.[%4], %5")
        .arg(summaryTable, keyColumns, sumColumns, lineOrderNumber, speciesOf(QStringLiteral("l.")),
             c.pieces, c.volumeUnits, c.valueUnits, c.odd)
        .arg(lineTable);
}

} // namespace

QString createOrderSummaries(QSqlDatabase db)
{
    const SqlDialect dialect(db);
    if (!dialect.keepsOrderSummaries())
        return {};
    const QString lines = bracketed(lineTable);
    const QString prefix = names::lineTable + u'_' + summaryTable + u'_';
    const QString changedColumns =
        bracketedList({lineOrderNumber, lineSpecies, pieces, volume, value});
    const QStringList statements = {
        QStringLiteral("CREATE TABLE [%1] ([%2] VARCHAR(50) NOT NULL, [%3] VARCHAR(50) NOT NULL, "
                       "[%4] INTEGER NOT NULL, [%5] INTEGER NOT NULL, [%6] INTEGER NOT NULL, "
                       "[%7] INTEGER NOT NULL, [%8] INTEGER NOT NULL, PRIMARY KEY (%9)) WITHOUT ROWID")
            .arg(summaryTable, summaryOrderNumber, summarySpecies, summaryLines, summaryPieces,
                 summaryVolumeUnits, summaryValueUnits, summaryOddLines, keyColumns),
        fillFromLines(db),
        dialect.rowTrigger(bracketed(prefix + QStringLiteral("插入")), QStringLiteral("INSERT"), lines,
                           addLine(db, QStringLiteral("new."))),
        dialect.rowTrigger(bracketed(prefix + QStringLiteral("删除")), QStringLiteral("DELETE"), lines,
                           subtractLine(db, QStringLiteral("old."))),
        dialect.rowTrigger(bracketed(prefix + QStringLiteral("修改")),
                           QStringLiteral("UPDATE OF ") + changedColumns, lines,
                           subtractLine(db, QStringLiteral("old.")) + u' '
                               + addLine(db, QStringLiteral("new."))),
    };
    for (const QString &statement : statements) {
        if (const QString error = execute(db, statement); !error.isEmpty())
            return error;
    }
    return {};
}

bool hasOrderSummaries(const QSqlDatabase &db, QString *error)
{
    if (!SqlDialect(db).keepsOrderSummaries())
        return false;
    return readSchemaVersion(db, error) >= orderSummariesVersion;
}

} // namespace tesvane::data
