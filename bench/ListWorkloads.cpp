// The main list: opening it, fetching every row, searching.
#include "Workloads.h"

#include "app/OrderListModel.h"
#include "data/OrderList.h"
#include "data/Sql.h"

#include <limits>

namespace tesvane::bench {

namespace {

// Rows the grid shows at once, and rows the baseline steps for them.
constexpr int screenRows = 25;
constexpr int baselineScreenRows = 50;

// Reads what the grid paints of the first rows.
qint64 readScreen(const app::OrderListModel &model)
{
    qint64 characters = 0;
    const int rows = qMin(screenRows, model.rowCount());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            characters += model.index(row, column).data().toString().size();
    }
    return characters;
}

void fetchAll(app::OrderListModel &model)
{
    while (model.canFetchMore())
        model.fetchMore();
}

// Steps a select and reads every column of up to maxRows rows in its own
// type; the number of rows, or -1 on an error.
qint64 stepRows(sqlite::Statement &select, qint64 maxRows)
{
    qint64 rows = 0;
    qint64 sink = 0;
    int rc = SQLITE_ROW;
    while (rows < maxRows && (rc = select.step()) == SQLITE_ROW) {
        for (int column = 0; column < select.columns(); ++column) {
            switch (sqlite3_column_type(select.get(), column)) {
            case SQLITE_INTEGER:
                sink += select.integer(column);
                break;
            case SQLITE_FLOAT:
                sink += qint64(select.real(column));
                break;
            case SQLITE_TEXT: {
                // The text itself, as the program turns it into a string.
                const unsigned char *text = sqlite3_column_text(select.get(), column);
                const int bytes = sqlite3_column_bytes(select.get(), column);
                sink += bytes > 0 ? bytes + text[bytes - 1] : 0;
                break;
            }
            default:
                break;
            }
        }
        ++rows;
    }
    [[maybe_unused]] static volatile qint64 kept = 0; // keeps the reads
    kept = sink;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return -1;
    return rows;
}

QString mismatch(const char *what, qint64 program, qint64 baseline)
{
    return QStringLiteral("%1: the program has %2 rows, the engine %3")
        .arg(QLatin1String(what)).arg(program).arg(baseline);
}

} // namespace

PairTiming listOpen(BenchContext &ctx)
{
    Step program;
    program.body = [&] {
        app::OrderListModel model(ctx.db);
        if (QString error = model.showStartupList(); !error.isEmpty())
            return error;
        if (readScreen(model) == 0)
            return QStringLiteral("list-open: the main list shows nothing");
        return QString();
    };
    Step baseline;
    baseline.body = [&] {
        sqlite::Statement select(*ctx.raw, data::sql(ctx.db, data::orderlist::startupStatement));
        if (!select.ok())
            return select.error();
        const qint64 rows = stepRows(select, baselineScreenRows);
        return rows < qMin<qint64>(baselineScreenRows, ctx.facts.orders)
                   ? mismatch("list-open", baselineScreenRows, rows)
                   : QString();
    };
    return timePair(ctx.runs, program, baseline);
}

PairTiming listAll(BenchContext &ctx)
{
    Step program;
    program.body = [&] {
        app::OrderListModel model(ctx.db);
        if (QString error = model.showAll(); !error.isEmpty())
            return error;
        fetchAll(model);
        readScreen(model);
        return model.rowCount() == ctx.facts.orders ? QString()
                                                    : mismatch("list-all", model.rowCount(), ctx.facts.orders);
    };
    Step baseline;
    baseline.body = [&] {
        sqlite::Statement select(*ctx.raw, data::sql(ctx.db, data::orderlist::allStatement));
        if (!select.ok())
            return select.error();
        const qint64 rows = stepRows(select, std::numeric_limits<qint64>::max());
        return rows == ctx.facts.orders ? QString() : mismatch("list-all", ctx.facts.orders, rows);
    };
    return timePair(ctx.runs, program, baseline);
}

PairTiming search(BenchContext &ctx)
{
    qint64 programRows = -1;
    qint64 baselineRows = -1;
    Step program;
    program.body = [&] {
        app::OrderListModel model(ctx.db);
        if (QString error = model.search(ctx.facts.commonCustomer); !error.isEmpty())
            return error;
        fetchAll(model);
        readScreen(model);
        programRows = model.rowCount();
        return QString();
    };
    Step baseline;
    baseline.body = [&] {
        sqlite::Statement select(*ctx.raw, data::sql(ctx.db, data::orderlist::searchStatement));
        if (!select.ok())
            return select.error();
        const QString pattern = QLatin1Char('%') + ctx.facts.commonCustomer + QLatin1Char('%');
        select.bind(1, pattern);
        select.bind(2, pattern);
        baselineRows = stepRows(select, std::numeric_limits<qint64>::max());
        return baselineRows < 0 ? select.error() : QString();
    };
    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (timing.error.isEmpty() && (programRows != baselineRows || programRows < ctx.facts.commonCustomerOrders))
        timing.error = mismatch("search", programRows, baselineRows);
    return timing;
}

} // namespace tesvane::bench
