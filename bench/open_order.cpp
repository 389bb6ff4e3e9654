// Times opening one stored order in a database that holds a million tally
// lines: the order's lines come through the index on 订单编号, so opening
// stays quick however many other orders the file holds.
// Usage: build/bench/bench_open_order [total-lines] [lines-per-order]
#include "data/Connection.h"
#include "data/Sql.h"
#include "editor/LineSetModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace tesvane;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int totalLines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int perOrder = argc > 2 ? std::atoi(argv[2]) : 500;
    const int orders = totalLines / perOrder;

    QTemporaryDir dir;
    data::DatabaseOptions options;
    options.path = dir.filePath("bench.sqlite");
    const QString error = data::openConnection(options, "bench");
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::database("bench");

    QElapsedTimer fill;
    fill.start();
    {
        data::Transaction transaction(db);
        QSqlQuery header(db);
        header.prepare(data::sql(db, "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], "
                                     "[经手人], [材种], [根数], [材积], [价值]) VALUES ('原木订单', ?, '客户', "
                                     "'2026-12-01', '张三', '樟子松', 0, 0, 0)"));
        QSqlQuery line(db);
        line.prepare(data::sql(db, "INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [根], [材积], [单价], "
                                   "[价值]) VALUES ('樟子松', ?, 4, ?, 3, 0.4806, 1200, 576.72)"));
        for (int order = 0; order < orders; ++order) {
            const QString number = QStringLiteral("YM%1").arg(20261201000000000LL + order, 17, 10, QLatin1Char('0'));
            header.addBindValue(number);
            header.exec();
            for (int i = 0; i < perOrder; ++i) {
                line.addBindValue(number);
                line.addBindValue(14 + 2 * (i % 20));
                line.exec();
            }
        }
        if (!transaction.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(transaction.errorText()));
            return 1;
        }
    }
    std::printf("filled %d lines in %d orders in %.1f s\n", orders * perOrder, orders,
                fill.elapsed() / 1000.0);

    // One order from the middle of the file, opened as the editor opens it.
    const QString wanted = QStringLiteral("YM%1").arg(20261201000000000LL + orders / 2, 17, 10, QLatin1Char('0'));
    editor::LineSetModel lines;
    QElapsedTimer open;
    open.start();
    const QString loadError = lines.loadOrder(db, wanted);
    const double ms = open.nsecsElapsed() / 1e6;
    if (!loadError.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(loadError));
        return 1;
    }
    std::printf("opened order %s: %d lines, sums %s / %s / %s, in %.1f ms\n", qPrintable(wanted),
                lines.lineCount(), qPrintable(lines.footerText(editor::ColPieces)),
                qPrintable(lines.footerText(editor::ColVolume)),
                qPrintable(lines.footerText(editor::ColValue)), ms);
    return 0;
}
