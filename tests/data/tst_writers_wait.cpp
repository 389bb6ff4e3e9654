#include "ConcurrentSaves.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tesvane;

// Writers on one SQLite file wait for each other: threads with connections
// of their own, and two copies of the program, all finish with every order
// whole; a wait past the timeout writes nothing and says so.
class TestWritersWait : public QObject
{
    Q_OBJECT
private slots:
    void threadsSaveOneAfterTheOther();
    void waitPastTheTimeoutWritesNothing();
    void twoImportsOnOneNewDatabase_data();
    void twoImportsOnOneNewDatabase();
};

void TestWritersWait::threadsSaveOneAfterTheOther()
{
    test::TempDatabase fixture;
    QVERIFY2(fixture.isOpen(), qPrintable(fixture.error()));
    data::DatabaseOptions options;
    options.path = fixture.path();
    const QStringList failures = test::saveFromThreads(options, 4, 40);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    const QString check = test::checkOrdersWhole(fixture.db(), 160);
    QVERIFY2(check.isEmpty(), qPrintable(check));
}

void TestWritersWait::waitPastTheTimeoutWritesNothing()
{
    test::TempDatabase fixture;
    QVERIFY2(fixture.isOpen(), qPrintable(fixture.error()));
    data::DatabaseOptions impatient;
    impatient.path = fixture.path();
    impatient.busyTimeoutMs = 200;
    QCOMPARE(data::openConnection(impatient, QStringLiteral("impatient")), QString());
    {
        editor::LineSetModel lines;
        lines.startPending(QStringLiteral("YM1"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lines.appendLine({QStringLiteral("樟子松"), QStringLiteral("4"), QStringLiteral("20"),
                                       {}, QStringLiteral("1"), QStringLiteral("0.1602"),
                                       QStringLiteral("1200"), QStringLiteral("192.24")}),
                     QString());
        const editor::HeaderToWrite header{data::names::logOrder, QStringLiteral("YM1"),
                                           QStringLiteral("鑫达木业"), QStringLiteral("张三"),
                                           QStringLiteral("樟子松"), QDate(2026, 12, 13)};
        editor::OrderWriter writer(QSqlDatabase::database(QStringLiteral("impatient"), false));
        {
            // Another window in the middle of a save.
            data::Transaction other(fixture.db());
            QVERIFY2(other.isActive(), qPrintable(other.errorText()));
            QVERIFY(fixture.exec(QStringLiteral("UPDATE [系统表] SET [单位名称] = 'x'")));

            const editor::SaveResult refused = writer.saveNewOrder(header, lines);
            QVERIFY(!refused.ok);
            QVERIFY2(refused.error.startsWith(QStringLiteral("数据库正忙"))
                         && refused.error.contains(QStringLiteral("没有保存任何内容"))
                         && refused.error.contains(QStringLiteral("\n详情：")),
                     qPrintable(refused.error));
            // The lines wait in the editor for the next try.
            QCOMPARE(lines.lineCount(), 3);
            QVERIFY(!lines.orderStored());

            data::Transaction third(QSqlDatabase::database(QStringLiteral("impatient"), false));
            QVERIFY(!third.isActive());
            QVERIFY(third.waitedTooLong());
        }
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM [码单表]")).toInt(), 0);
        const editor::SaveResult saved = writer.saveNewOrder(header, lines);
        QVERIFY2(saved.ok, qPrintable(saved.error));
    }
    data::closeConnection(QStringLiteral("impatient"));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM [详单表]")).toInt(), 3);
}

void TestWritersWait::twoImportsOnOneNewDatabase_data()
{
    QTest::addColumn<bool>("again");
    // One list twice on purpose: both are to be stored.
    QTest::newRow("with --again") << true;
    // Each checks for the list before either has stored it: one is stored,
    // the other refused by its save.
    QTest::newRow("without --again") << false;
}

void TestWritersWait::twoImportsOnOneNewDatabase()
{
    QFETCH(bool, again);
    // Rows of one packing list: 1, 2, 3, 1, … pieces.
    constexpr int rows = 4000;
    QByteArray csv = "捆号,材种,长度(m),直径(cm),根数,材积(m³)\n";
    int piecesPerList = 0;
    for (int i = 0; i < rows; ++i) {
        const int pieces = 1 + i % 3;
        piecesPerList += pieces;
        csv += QStringLiteral("B%1,樟子松,%2,%3,%4,0.3\n")
                   .arg(i)
                   .arg(4 + 0.2 * (i % 5), 0, 'f', 1)
                   .arg(20 + 2 * (i % 10))
                   .arg(pieces)
                   .toUtf8();
    }
    // Every round starts from no database at all: both programs create it.
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        QFile list(dir.filePath(QStringLiteral("list.csv")));
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write(csv) == csv.size());
        list.close();
        const QString database = dir.filePath(QStringLiteral("orders.sqlite"));
        QStringList arguments{QStringLiteral("--config"), dir.filePath(QStringLiteral("settings.ini")),
                              QStringLiteral("--database"), database,
                              QStringLiteral("--import"), list.fileName(),
                              QStringLiteral("--customer"), QStringLiteral("东港木业"),
                              QStringLiteral("--handler"), QStringLiteral("李四"),
                              QStringLiteral("--date"), QStringLiteral("2026-12-13")};
        if (again)
            arguments << QStringLiteral("--again");
        QProcess first;
        QProcess second;
        test::startBuiltProgram(first, QStringLiteral("tesvane"), arguments);
        test::startBuiltProgram(second, QStringLiteral("tesvane"), arguments);
        const test::ProgramRun a = test::waitForBuiltProgram(first);
        const test::ProgramRun b = test::waitForBuiltProgram(second);
        QSet<QString> expected;
        if (again) {
            QVERIFY2(a.exitCode == 0, qPrintable(a.err));
            QVERIFY2(b.exitCode == 0, qPrintable(b.err));
            QVERIFY2(a.out.trimmed() != b.out.trimmed(), qPrintable(a.out));
            expected = {a.out.trimmed(), b.out.trimmed()};
        } else {
            QVERIFY2((a.exitCode == 0) != (b.exitCode == 0), qPrintable(a.err + b.err));
            const test::ProgramRun &stored = a.exitCode == 0 ? a : b;
            const test::ProgramRun &refused = a.exitCode == 0 ? b : a;
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.contains(QStringLiteral("该码单已导入为订单 %1。").arg(stored.out.trimmed())),
                     qPrintable(refused.err));
            expected = {stored.out.trimmed()};
        }

        data::DatabaseOptions reading;
        reading.path = database;
        reading.readOnly = true;
        QCOMPARE(data::openConnection(reading, QStringLiteral("check")), QString());
        {
            const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("check"), false);
            QSqlQuery query(db);
            QVERIFY(query.exec(data::sql(db, QStringLiteral(
                "SELECT h.[检尺码单号], h.[根数], (SELECT sum([根]) FROM [详单表] l WHERE l.[订单编号] = h.[检尺码单号]), "
                "(SELECT count(*) FROM [来货码单表] p WHERE p.[订单编号] = h.[检尺码单号]) FROM [码单表] h"))));
            QSet<QString> numbers;
            while (query.next()) {
                numbers << query.value(0).toString();
                QCOMPARE(query.value(1).toInt(), piecesPerList);
                QCOMPARE(query.value(2).toInt(), piecesPerList);
                QCOMPARE(query.value(3).toInt(), rows);
            }
            QCOMPARE(numbers, expected);
        }
        data::closeConnection(QStringLiteral("check"));
    }
}

QTEST_GUILESS_MAIN(TestWritersWait)
#include "tst_writers_wait.moc"
