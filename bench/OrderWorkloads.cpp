// One order: opening, saving, deleting it, and the price lookup of its lines.
#include "Workloads.h"

#include "app/OrderDeletion.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "editor/EditorMode.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"
#include "editor/PriceLookup.h"
#include "rules/Fixed4.h"
#include "rules/NumberText.h"

#include <cmath>
#include <cstring>

namespace tesvane::bench {

namespace {

namespace names = data::names;

const QString selectOrderLines = QStringLiteral(
    "SELECT [ID], [材种], [订单编号], [长], [高], [径], [根], [材积], [单价], [价值] FROM [详单表] "
    "WHERE [订单编号] = ? ORDER BY [ID]");
const QString insertHeader = QStringLiteral(
    "INSERT INTO [码单表] ([根数], [材种], [材积], [价值], [订单类型], [检尺码单号], [检尺日期], "
    "[经手人], [客户名称]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString insertLine = QStringLiteral(
    "INSERT INTO [详单表] ([订单编号], [长], [径], [高], [根], [材积], [价值], [单价], [材种]) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString deleteLines = QStringLiteral("DELETE FROM [详单表] WHERE [订单编号] = ?");
const QString deleteHeader = QStringLiteral("DELETE FROM [码单表] WHERE [检尺码单号] = ?");
const QString selectPrice = QStringLiteral(
    "SELECT [单价] FROM [单价表] WHERE [类型] = ? AND [长（M）] = ? AND [宽、径（CM）] = ? "
    "AND [高（CM）] = ?");

// Grid rows shown when an order opens.
constexpr int screenRows = 25;

// A new order number for each order the workloads write.
QString nextOrderNumber()
{
    static qint64 serial = 0;
    return QStringLiteral("YM2099%1").arg(++serial, 13, 10, QLatin1Char('0'));
}

// The lines of one made-up order, as the editor would compute them.
struct BenchLine
{
    double length;
    qint64 diameter;
    qint64 pieces;
    double volume;
    double price;
    double value;
};

QList<BenchLine> makeLines(int count)
{
    QList<BenchLine> lines;
    for (int i = 0; i < count; ++i) {
        const double length = 2.0 + 0.2 * (i % 21);
        const qint64 diameter = 8 + 2 * (i % 27);
        const qint64 pieces = 1 + i % 20;
        const double volume = std::round(length * diameter * diameter * 0.8 / 10000 * pieces * 10000) / 10000;
        const double price = 1200;
        lines.append({std::round(length * 10) / 10, diameter, pieces, volume, price,
                      std::round(price * volume * 100) / 100});
    }
    return lines;
}

// Writes an order straight through the engine: the baselines' save, and
// the untimed set-up of the deletes.
QString insertOrder(const sqlite::Connection &raw, const QSqlDatabase &db, const QString &number,
                    const QList<BenchLine> &lines)
{
    sqlite::Statement header(raw, data::sql(db, insertHeader));
    sqlite::Statement line(raw, data::sql(db, insertLine));
    if (!header.ok() || !line.ok())
        return header.ok() ? line.error() : header.error();
    sqlite3_exec(raw.handle(), "BEGIN", nullptr, nullptr, nullptr);
    qint64 pieces = 0;
    qint64 volume = 0;
    qint64 value = 0;
    for (const BenchLine &l : lines) {
        line.reset();
        line.bind(1, number);
        line.bind(2, l.length);
        line.bind(3, l.diameter);
        line.bind(5, l.pieces);
        line.bind(6, l.volume);
        line.bind(7, l.value);
        line.bind(8, l.price);
        line.bind(9, QStringLiteral("樟子松"));
        if (!line.run()) {
            sqlite3_exec(raw.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            return line.error();
        }
        pieces += l.pieces;
        volume += std::llround(l.volume * 10000);
        value += std::llround(l.value * 10000);
    }
    header.bind(1, pieces);
    header.bind(2, QStringLiteral("樟子松"));
    header.bind(3, volume / 10000.0);
    header.bind(4, value / 10000.0);
    header.bind(5, names::logOrder);
    header.bind(6, number);
    header.bind(7, QStringLiteral("2026-12-01"));
    header.bind(8, QStringLiteral("张三"));
    header.bind(9, QStringLiteral("鑫达木业"));
    if (!header.run()) {
        sqlite3_exec(raw.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        return header.error();
    }
    return sqlite3_exec(raw.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK
               ? QString()
               : QString::fromUtf8(sqlite3_errmsg(raw.handle()));
}

// The two deletes in one transaction, straight through the engine.
QString removeOrder(const sqlite::Connection &raw, const QSqlDatabase &db, const QString &number)
{
    if (sqlite3_exec(raw.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(raw.handle()));
    for (const QString &statement : {deleteLines, deleteHeader}) {
        sqlite::Statement remove(raw, data::sql(db, statement));
        remove.bind(1, number);
        if (!remove.ok() || !remove.run()) {
            sqlite3_exec(raw.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            return remove.error();
        }
    }
    return sqlite3_exec(raw.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK
               ? QString()
               : QString::fromUtf8(sqlite3_errmsg(raw.handle()));
}

} // namespace

PairTiming openOrder(BenchContext &ctx)
{
    QString programFooter;
    QString baselineFooter;
    Step program;
    program.body = [&] {
        editor::LineSetModel lines;
        if (QString error = lines.loadOrder(ctx.db, ctx.facts.order1000); !error.isEmpty())
            return error;
        programFooter = lines.footerText(editor::ColPieces) + u'/' + lines.footerText(editor::ColVolume)
                        + u'/' + lines.footerText(editor::ColValue);
        for (int row = 0; row < qMin(screenRows, lines.rowCount()); ++row) {
            for (int column = 0; column < lines.columnCount(); ++column)
                lines.index(row, column).data();
        }
        return lines.lineCount() == 1000 ? QString()
                                         : QStringLiteral("open-order: %1 lines").arg(lines.lineCount());
    };
    Step baseline;
    baseline.body = [&] {
        sqlite::Statement select(*ctx.raw, data::sql(ctx.db, selectOrderLines));
        if (!select.ok())
            return select.error();
        select.bind(1, ctx.facts.order1000);
        qint64 pieces = 0;
        qint64 volume = 0;
        qint64 value = 0;
        qint64 shown = 0;
        for (int row = 0; select.step() == SQLITE_ROW; ++row) {
            // The grid's first screen shows every column of its rows.
            if (row < screenRows) {
                const auto length = [&](int column) {
                    const char *text = select.text(column);
                    return text ? qint64(std::strlen(text)) : 0;
                };
                shown += select.integer(0) + length(1) + length(2)
                         + qint64(select.real(3)) + select.integer(4) + select.integer(5)
                         + qint64(select.real(8));
            }
            pieces += select.integer(6);
            volume += std::llround(select.real(7) * 10000);
            value += std::llround(select.real(9) * 10000);
        }
        [[maybe_unused]] static volatile qint64 kept = 0; // keeps the reads
        kept = shown;
        baselineFooter = QString::number(pieces) + u'/' + rules::Fixed4::fromUnits(volume).generalText()
                         + u'/' + rules::Fixed4::fromUnits(value).generalText();
        return QString();
    };
    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (timing.error.isEmpty() && programFooter != baselineFooter)
        timing.error = QStringLiteral("open-order: footer %1, engine sums %2").arg(programFooter, baselineFooter);
    return timing;
}

PairTiming saveOrder(BenchContext &ctx)
{
    const QList<BenchLine> lines = makeLines(1000);
    editor::LineSetModel pending;
    editor::HeaderToWrite header;
    QString baselineNumber;

    Step program;
    program.prepare = [&] {
        header = {names::logOrder, nextOrderNumber(), QStringLiteral("鑫达木业"),
                  QStringLiteral("张三"), QStringLiteral("樟子松"), QDate(2026, 12, 1)};
        pending.startPending(header.number);
        for (const BenchLine &l : lines) {
            editor::LineTexts texts{QStringLiteral("樟子松"), QString::number(l.length),
                                    QString::number(l.diameter), {}, QString::number(l.pieces),
                                    rules::fourDecimalText(l.volume), rules::twoDecimalText(l.price),
                                    rules::twoDecimalText(l.value)};
            if (QString error = pending.appendLine(texts); !error.isEmpty())
                return error;
        }
        return QString();
    };
    program.body = [&] {
        const editor::SaveResult result = editor::OrderWriter(ctx.db).saveNewOrder(header, pending);
        return result.ok ? QString() : QStringLiteral("save-order: ") + result.error;
    };
    program.cleanUp = [&] { return removeOrder(*ctx.raw, ctx.db, header.number); };

    Step baseline;
    baseline.prepare = [&] {
        baselineNumber = nextOrderNumber();
        return QString();
    };
    baseline.body = [&] { return insertOrder(*ctx.raw, ctx.db, baselineNumber, lines); };
    baseline.cleanUp = [&] { return removeOrder(*ctx.raw, ctx.db, baselineNumber); };
    return timePair(ctx.runs, program, baseline);
}

PairTiming deleteOrder(BenchContext &ctx)
{
    const QList<BenchLine> lines = makeLines(50);
    QString number;
    auto storeOrder = [&] {
        number = nextOrderNumber();
        return insertOrder(*ctx.raw, ctx.db, number, lines);
    };
    Step program;
    program.prepare = storeOrder;
    program.body = [&] { return app::deleteOrder(ctx.db, number); };
    Step baseline;
    baseline.prepare = storeOrder;
    baseline.body = [&] { return removeOrder(*ctx.raw, ctx.db, number); };
    return timePair(ctx.runs, program, baseline);
}

PairTiming priceLookup(BenchContext &ctx)
{
    const editor::TypedSizes sizes{ctx.facts.priceLength, ctx.facts.priceWidth, ctx.facts.priceHeight};
    QString programPrice;
    QString baselinePrice;
    Step program;
    program.repeats = 20;
    program.body = [&] {
        const editor::LookupResult result =
            editor::PriceLookup(ctx.db).lookUp(editor::EditorMode::NewSawn, sizes);
        programPrice = result.priceText;
        return result.error;
    };
    sqlite::Statement select(*ctx.raw, data::sql(ctx.db, selectPrice));
    Step baseline;
    baseline.repeats = 20;
    baseline.body = [&] {
        if (!select.ok())
            return select.error();
        select.reset();
        select.bind(1, names::sawnPriceKind);
        select.bind(2, sizes.length.toDouble());
        select.bind(3, sizes.width.toDouble());
        select.bind(4, sizes.height.toDouble());
        baselinePrice = select.step() == SQLITE_ROW ? rules::twoDecimalText(select.real(0)) : QString();
        select.reset();
        return QString();
    };
    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (timing.error.isEmpty() && (programPrice != baselinePrice || programPrice.isEmpty()))
        timing.error = QStringLiteral("price-lookup: the program found %1, the engine %2")
                           .arg(programPrice, baselinePrice);
    return timing;
}

} // namespace tesvane::bench
