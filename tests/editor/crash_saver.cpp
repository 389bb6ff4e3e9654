// Test helper for test_save_crash: saves new orders of a few hundred lines
// into the given database, and rewrites each once with more lines and some
// deleted, until it is killed.
#include "data/Connection.h"
#include "data/Names.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

using namespace tesvane;

namespace {

editor::LineTexts randomLine(QRandomGenerator &random)
{
    const int pieces = random.bounded(1, 10);
    const double volume = random.bounded(1, 20000) / 10000.0;
    const double value = random.bounded(1, 200000) / 100.0;
    return {QStringLiteral("樟子松"), QStringLiteral("4"),
            QString::number(random.bounded(4, 60)), {}, QString::number(pieces),
            QString::number(volume, 'f', 4), QStringLiteral("1200"), QString::number(value, 'f', 2)};
}

bool save(editor::OrderWriter &writer, const QString &number, editor::LineSetModel &lines)
{
    const editor::HeaderToWrite header{data::names::logOrder, number, QStringLiteral("李四"),
                                     QStringLiteral("王五"), QStringLiteral("樟子松"),
                                     QDate::currentDate()};
    const auto result = writer.saveNewOrder(header, lines);
    if (!result.ok)
        std::fprintf(stderr, "save failed: %s\n", qPrintable(result.error));
    return result.ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_saver DATABASE SEED\n");
        return 2;
    }
    data::DatabaseOptions options;
    options.path = QString::fromLocal8Bit(argv[1]);
    const QString error = data::openConnection(options, data::connections::editor);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QRandomGenerator random(QByteArray(argv[2]).toUInt());
    editor::OrderWriter writer(QSqlDatabase::database(data::connections::editor));
    editor::LineSetModel lines;
    for (int order = 0;; ++order) {
        const QString number = QStringLiteral("YM%1-%2-%3")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QString::fromLatin1(argv[2]))
                                   .arg(order);
        lines.startPending(number);
        const int count = random.bounded(200, 400);
        for (int i = 0; i < count; ++i)
            lines.appendLine(randomLine(random));
        if (!save(writer, number, lines))
            return 1;
        for (int i = 0; i < 30; ++i)
            lines.appendLine(randomLine(random));
        for (int i = 0; i < 10; ++i)
            lines.removeLine(random.bounded(lines.lineCount()));
        if (!save(writer, number, lines))
            return 1;
    }
}
