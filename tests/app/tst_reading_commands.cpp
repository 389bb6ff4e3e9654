// The reading commands through the built program: on a database an older
// version left behind, and with standard output on a full disk.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tesvane;

namespace {

const QString orderNumber = QStringLiteral("YM20261201000000001");

int fileVersion(const QString &path)
{
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
            version = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return version;
}

} // namespace

class TestReadingCommands : public QObject
{
    Q_OBJECT
private slots:
    void olderLayoutAnswersEveryReadingCommand_data();
    void olderLayoutAnswersEveryReadingCommand();
    void fullDiskIsAFailure_data();
    void fullDiskIsAFailure();

private:
    test::ProgramRun tesvane(const QTemporaryDir &dir, const QString &database,
                             const QStringList &arguments, const QString &standardOutput = {});
};

test::ProgramRun TestReadingCommands::tesvane(const QTemporaryDir &dir, const QString &database,
                                              const QStringList &arguments, const QString &standardOutput)
{
    return test::runBuiltProgram(QStringLiteral("tesvane"),
                                 QStringList{QStringLiteral("--config"), dir.filePath(QStringLiteral("settings.ini")),
                                             QStringLiteral("--database"), database}
                                     + arguments,
                                 {}, standardOutput);
}

void TestReadingCommands::olderLayoutAnswersEveryReadingCommand_data()
{
    QTest::addColumn<int>("version");
    // Before the packing-list tables; before the tally lines' bundle column.
    QTest::newRow("layout 2") << 2;
    QTest::newRow("layout 4") << 4;
}

void TestReadingCommands::olderLayoutAnswersEveryReadingCommand()
{
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("old.sqlite"));
    QCOMPARE(test::makeOlderLayoutDatabase(database, version, orderNumber), QString());

    const test::ProgramRun compare = tesvane(dir, database, {QStringLiteral("--compare-scales"), orderNumber});
    QVERIFY2(compare.exitCode == 0, qPrintable(compare.err));
    // 3 logs of 4 m × 20 cm: the stored volume, then the default scales'
    // hand-worked volumes.
    QVERIFY2(compare.out.contains(QStringLiteral("4\t20\t3\t0.4806\t0.480\t0.441\t0.378\n")),
             qPrintable(compare.out));

    const test::ProgramRun stats = tesvane(dir, database, {QStringLiteral("--stats")});
    QVERIFY2(stats.exitCode == 0, qPrintable(stats.err));
    QVERIFY2(stats.out.contains(QStringLiteral("0.6006")) && stats.out.contains(QStringLiteral("720.72")),
             qPrintable(stats.out));

    const QString statementPdf = dir.filePath(QStringLiteral("statement.pdf"));
    const test::ProgramRun statement =
        tesvane(dir, database, {QStringLiteral("--statement"), QStringLiteral("鑫达木业"), QStringLiteral("--from"),
                                QStringLiteral("2026-12-01"), QStringLiteral("--to"), QStringLiteral("2026-12-31"),
                                QStringLiteral("--output"), statementPdf});
    QVERIFY2(statement.exitCode == 0, qPrintable(statement.err));
    QVERIFY(QFileInfo(statementPdf).size() > 0);

    const QString sheetPdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const test::ProgramRun sheet =
        tesvane(dir, database, {QStringLiteral("--export-sheet"), orderNumber, QStringLiteral("--output"), sheetPdf});
    QVERIFY2(sheet.exitCode == 0, qPrintable(sheet.err));
    QVERIFY(QFileInfo(sheetPdf).size() > 0);

    const QString backupFile = dir.filePath(QStringLiteral("backup.sqlite"));
    const test::ProgramRun backup =
        tesvane(dir, database, {QStringLiteral("--backup"), QStringLiteral("--output"), backupFile});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
    QVERIFY(QFileInfo(backupFile).size() > 0);

    // Read, never changed: the next open by the program upgrades it.
    QCOMPARE(fileVersion(database), version);
}

void TestReadingCommands::fullDiskIsAFailure_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("stats") << QStringList{QStringLiteral("--stats")} << QString();
    QTest::newRow("compare-scales") << QStringList{QStringLiteral("--compare-scales"), orderNumber} << QString();
    // The order is stored; the message says under which number.
    QTest::newRow("import") << QStringList{QStringLiteral("--import"),
                                           qEnvironmentVariable("TESVANE_SOURCE_DIR")
                                               + QStringLiteral("/tests/import/fixtures/packing-utf8.csv"),
                                           QStringLiteral("--customer"), QStringLiteral("甲"),
                                           QStringLiteral("--handler"), QStringLiteral("乙")}
                            << QStringLiteral("已保存为订单");
}

void TestReadingCommands::fullDiskIsAFailure()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("orders.sqlite"));
    QCOMPARE(test::makeOlderLayoutDatabase(database, 4, orderNumber), QString());
    const test::ProgramRun run = tesvane(dir, database, arguments, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("没有完整写出")) && run.err.contains(said), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestReadingCommands)
#include "tst_reading_commands.moc"
