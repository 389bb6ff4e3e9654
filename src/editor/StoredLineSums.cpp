#include "StoredLineSums.h"

#include <QVariant>

namespace tesvane::editor {

namespace {

// SQL's round(x * 10000) equals Fixed4::fromNumber(x) whenever x * 10000 is
// clearly away from a half (Fixed4 rounds the decimal expansion, SQL the
// product, and PostgreSQL's round(double) goes to even): below 1e9 the
// product is off by far less than 0.01, so a distance under 0.49 from the
// nearest whole number decides both the same way. SQLite may also hold text
// in a numeric column, which the editor reads differently from SQL: such a
// line is no plain number either.
QString plainNumber(const QSqlDatabase &db, const QString &column)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    return QStringLiteral("(%1 IS NULL OR (%2abs(%1) < 1e9 AND abs(%1 * 10000 - round(%1 * 10000)) < 0.49))")
        .arg(column, sqlite ? QStringLiteral("typeof(%1) IN ('integer', 'real') AND ").arg(column)
                            : QString());
}

QString plainCount(const QSqlDatabase &db, const QString &column)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    return sqlite ? QStringLiteral("(%1 IS NULL OR typeof(%1) = 'integer')").arg(column)
                  : QStringLiteral("1 = 1");
}

} // namespace

ExactSumTerms exactSumTerms(const QSqlDatabase &db, const QString &prefix)
{
    const QString pieces = prefix + QStringLiteral("[根]");
    const QString volume = prefix + QStringLiteral("[材积]");
    const QString value = prefix + QStringLiteral("[价值]");
    ExactSumTerms terms;
    terms.oddLines = QStringLiteral("CAST(sum(CASE WHEN %1 AND %2 AND %3 THEN 0 ELSE 1 END) AS BIGINT)")
                         .arg(plainCount(db, pieces), plainNumber(db, volume), plainNumber(db, value));
    terms.pieces = QStringLiteral("CAST(sum(%1) AS BIGINT)").arg(pieces);
    terms.volumeUnits = QStringLiteral("CAST(sum(CAST(round(%1 * 10000) AS BIGINT)) AS BIGINT)").arg(volume);
    terms.valueUnits = QStringLiteral("CAST(sum(CAST(round(%1 * 10000) AS BIGINT)) AS BIGINT)").arg(value);
    return terms;
}

void addLine(LineSums *sums, const QVariant &pieces, const QVariant &volume, const QVariant &value)
{
    sums->pieces += pieces.toLongLong();
    sums->volume += rules::Fixed4::fromNumber(volume.toDouble());
    sums->value += rules::Fixed4::fromNumber(value.toDouble());
}

void subtractLine(LineSums *sums, const QVariant &pieces, const QVariant &volume,
                  const QVariant &value)
{
    sums->pieces -= pieces.toLongLong();
    sums->volume = sums->volume - rules::Fixed4::fromNumber(volume.toDouble());
    sums->value = sums->value - rules::Fixed4::fromNumber(value.toDouble());
}

} // namespace tesvane::editor
