// A packing list of 5,000 rows in 200 bundles checked against a tally of
// 5,000 lines, against the same per-bundle sums by the engine alone.
#include "Workloads.h"

#include "receiving/StoredReceiving.h"

#include <QHash>
#include <cmath>

namespace tesvane::bench {

namespace {

const QString listOrder = QStringLiteral("RC-LIST");
const QString tallyOrder = QStringLiteral("RC-TALLY");
constexpr int bundles = 200;

// JAS below 6 m and from 14 cm in even centimetres is D²·L/10000, three
// decimals half up: the engine can sum that itself.
const char *const baselineDeclared =
    "SELECT 捆号, sum(根), sum(来货材积) FROM 来货码单表 WHERE 订单编号 = ?1 GROUP BY 捆号";
const char *const baselineReceived =
    "SELECT l.捆号, sum(l.根), sum(round(l.径 * l.径 * l.长 / 10000.0 + 1e-9, 3) * l.根), "
    "sum(l.材积) FROM 详单表 l JOIN 来货核对表 c ON c.订单编号 = l.订单编号 "
    "WHERE c.来货订单编号 = ?1 GROUP BY l.捆号";

struct Sums
{
    qint64 declaredPieces = 0;
    qint64 receivedPieces = 0;
    double declared = 0;
    double received = 0;
    double gb = 0;
    int bundles = 0;
};

// The two orders go again, so the workloads after this one (and the main
// list's count) see the database as it was generated.
QString removeOrders(BenchContext &ctx)
{
    sqlite::Connection &db = *ctx.raw;
    for (const char *statement :
         {"DELETE FROM 详单表 WHERE 订单编号 IN (?1, ?2)", "DELETE FROM 来货码单表 WHERE 订单编号 IN (?1, ?2)",
          "DELETE FROM 来货码单导入表 WHERE 订单编号 IN (?1, ?2)",
          "DELETE FROM 来货核对表 WHERE 订单编号 IN (?1, ?2)",
          "DELETE FROM 码单表 WHERE 检尺码单号 IN (?1, ?2)"}) {
        sqlite::Statement remove(db, QString::fromUtf8(statement));
        if (!remove.ok())
            return remove.error();
        remove.bind(1, listOrder);
        remove.bind(2, tallyOrder);
        if (!remove.run())
            return remove.error();
    }
    return {};
}

QString makeOrders(BenchContext &ctx, int rows)
{
    sqlite::Connection &db = *ctx.raw;
    if (!db.exec("BEGIN"))
        return db.error();
    sqlite::Statement header(db, QStringLiteral(
        "INSERT INTO 码单表 (订单类型, 检尺码单号, 客户名称, 检尺日期, 经手人, 材种, 根数, 材积, 价值) "
        "VALUES ('原木订单', ?1, 'Pacific Timber', '2026-12-01', '张三', '辐射松', 0, 0, 0)"));
    sqlite::Statement import(db, QStringLiteral(
        "INSERT INTO 来货码单导入表 (订单编号, 文件, 行数, 略去行数) VALUES (?1, 'list.csv', ?2, 0)"));
    sqlite::Statement packing(db, QStringLiteral(
        "INSERT INTO 来货码单表 (订单编号, 行号, 捆号, 材种, 长, 径, 根, 来货材积, 来货检尺法) "
        "VALUES (?1, ?2, ?3, '辐射松', ?4, ?5, ?6, ?7, 'JAS')"));
    sqlite::Statement line(db, QStringLiteral(
        "INSERT INTO 详单表 (订单编号, 材种, 长, 径, 根, 材积, 单价, 价值, 捆号) "
        "VALUES (?1, '辐射松', ?2, ?3, ?4, ?5, 0, 0, ?6)"));
    sqlite::Statement check(db, QStringLiteral(
        "INSERT INTO 来货核对表 (订单编号, 来货订单编号) VALUES (?1, ?2)"));
    for (const sqlite::Statement *s : {&header, &import, &packing, &line, &check})
        if (!s->ok())
            return s->error();
    const rules::scales::Scale *jas = rules::scales::findScale(QStringLiteral("jas"));
    const rules::scales::Scale *gb = rules::scales::findScale(QStringLiteral("gb"));
    for (const QString &number : {listOrder, tallyOrder}) {
        header.reset();
        header.bind(1, number);
        if (!header.run())
            return header.error();
    }
    import.reset();
    import.bind(1, listOrder);
    import.bind(2, qint64(rows));
    check.reset();
    check.bind(1, tallyOrder);
    check.bind(2, listOrder);
    if (!import.run() || !check.run())
        return db.error();
    const double lengths[] = {3.9, 4.9, 5.9};
    for (int i = 0; i < rows; ++i) {
        const QString bundle = QStringLiteral("B%1").arg(i % bundles + 1, 3, 10, QLatin1Char('0'));
        const double length = lengths[i % 3];
        const double diameter = 14 + 2 * (i % 20);
        const qint64 pieces = 1 + i % 4;
        const auto piece = jas->pieceVolume(length, diameter);
        packing.reset();
        packing.bind(1, listOrder);
        packing.bind(2, qint64(i + 2));
        packing.bind(3, bundle);
        packing.bind(4, length);
        packing.bind(5, diameter);
        packing.bind(6, pieces);
        packing.bind(7, piece.volume.times(pieces).toDouble());
        if (!packing.run())
            return packing.error();
        // Every seventh line one log short, every eleventh a class smaller.
        const double received = i % 11 == 0 ? diameter - 2 : diameter;
        const qint64 receivedPieces = i % 7 == 0 ? pieces - 1 : pieces;
        line.reset();
        line.bind(1, tallyOrder);
        line.bind(2, length);
        line.bind(3, received);
        line.bind(4, receivedPieces);
        line.bind(5, gb->pieceVolume(length, received).volume.times(receivedPieces).toDouble());
        line.bind(6, bundle);
        if (!line.run())
            return line.error();
    }
    return db.exec("COMMIT") ? QString() : db.error();
}

} // namespace

PairTiming receiving5000(BenchContext &ctx)
{
    const int rows = 5000;
    const QString made = makeOrders(ctx, rows);
    if (!made.isEmpty())
        return {0, 0, made};

    Sums program;
    Step programStep;
    programStep.body = [&] {
        receiving::LoadFailure failure = receiving::LoadFailure::None;
        QString error;
        const auto check = receiving::loadReceivingCheck(ctx.db, listOrder, std::nullopt, &failure, &error);
        if (!check)
            return error;
        program = {check->total.declaredPieces, check->total.receivedPieces,
                   check->total.declaredVolume.toDouble(), check->total.receivedVolume.toDouble(),
                   check->total.gbVolume.toDouble(), int(check->bundles.size())};
        return QString();
    };
    Sums baseline;
    Step baselineStep;
    baselineStep.body = [&] {
        sqlite::Statement declared(*ctx.raw, QString::fromUtf8(baselineDeclared));
        sqlite::Statement received(*ctx.raw, QString::fromUtf8(baselineReceived));
        if (!declared.ok() || !received.ok())
            return declared.ok() ? received.error() : declared.error();
        Sums sums;
        QHash<QString, int> seen;
        declared.bind(1, listOrder);
        while (declared.step() == SQLITE_ROW) {
            seen.insert(QString::fromUtf8(declared.text(0)), 1);
            sums.declaredPieces += declared.integer(1);
            sums.declared += declared.real(2);
        }
        received.bind(1, listOrder);
        while (received.step() == SQLITE_ROW) {
            seen.insert(QString::fromUtf8(received.text(0)), 1);
            sums.receivedPieces += received.integer(1);
            sums.received += received.real(2);
            sums.gb += received.real(3);
        }
        sums.bundles = int(seen.size());
        baseline = sums;
        return QString();
    };
    PairTiming timing = timePair(ctx.runs, programStep, baselineStep);
    auto same = [](double a, double b) { return std::abs(a - b) < 1e-6 * std::max(1.0, std::abs(b)); };
    if (timing.error.isEmpty()
        && (program.declaredPieces != baseline.declaredPieces
            || program.receivedPieces != baseline.receivedPieces || program.bundles != baseline.bundles
            || !same(program.declared, baseline.declared) || !same(program.received, baseline.received)
            || !same(program.gb, baseline.gb)))
        timing.error = QStringLiteral("totals differ: program %1 bundles, %2/%3 pieces, %4/%5/%6; "
                                      "baseline %7 bundles, %8/%9 pieces, %10/%11/%12")
                           .arg(program.bundles).arg(program.declaredPieces).arg(program.receivedPieces)
                           .arg(program.declared, 0, 'f', 4).arg(program.received, 0, 'f', 4)
                           .arg(program.gb, 0, 'f', 4).arg(baseline.bundles)
                           .arg(baseline.declaredPieces).arg(baseline.receivedPieces)
                           .arg(baseline.declared, 0, 'f', 4).arg(baseline.received, 0, 'f', 4)
                           .arg(baseline.gb, 0, 'f', 4);
    if (timing.error.isEmpty() && program.bundles != bundles)
        timing.error = QStringLiteral("%1 bundles checked, %2 made").arg(program.bundles).arg(bundles);
    if (const QString removed = removeOrders(ctx); timing.error.isEmpty())
        timing.error = removed;
    return timing;
}

} // namespace tesvane::bench
