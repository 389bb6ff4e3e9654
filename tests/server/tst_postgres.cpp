// The server option: the same statements against a real PostgreSQL server
// that the test starts on 127.0.0.1.
#include "CompareFixture.h"
#include "PdfReader.h"
#include "PostgresServer.h"
#include "ProgramRun.h"
#include "StatsFixture.h"
#include "app/OrderListModel.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "data/Schema.h"
#include "data/SchemaVersion.h"
#include "data/Sql.h"
#include "editor/LineSetModel.h"
#include "editor/OrderWriter.h"
#include "settings/PriceTable.h"
#include "settings/SystemRecord.h"
#include "stats/Statement.h"
#include "stats/StatsQuery.h"
#include "stats/StatsText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane;

// Runs the program's data layer, editor, settings, statistics and built program against one
// PostgreSQL server started for the whole run. Slots run in declaration order, and most share the
// database "tally", so rows left by one test are seen by later ones. Tests that need a known order
// list delete the orders first.
class TestPostgres : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newDatabaseGetsSchemaAndIsReopenedAsItIs();
    void mainListSearchesWithBoundText();
    void saveWritesHeaderAndLinesExactly();
    void priceEntriesAndSystemRecord();
    void layoutVersionAndUniqueOrderNumbers();
    void unversionedDatabaseWithRepeatedNumbersIsRefusedThenUpgraded();
    void saveTakesTheNextFreeNumber();
    void mainListKeepsSerialOrderAndShowsSumsWhole();
    void statisticsGiveTheSameFigures();
    void scaleComparisonGivesTheSameFiguresAndSheet();

private:
    // Opens a named connection once through the program's own opening and returns it on later
    // calls. On failure it warns and returns a connection that is not open, so callers check
    // isOpen.
    QSqlDatabase open(const QString &connection);
    // A connection that bypasses the program's opening (no layout check).
    QSqlDatabase openRaw(const QString &connection, const QString &database);

    // Created in initTestCase and reset only after every connection is closed, so the server stops
    // with no clients left.
    std::unique_ptr<test::PostgresServer> m_server;
    // Settings for "tally"; tests that need another database copy them and change path, which
    // holds the database name.
    data::DatabaseOptions m_options;
};

void TestPostgres::initTestCase()
{
    m_server = std::make_unique<test::PostgresServer>();
    // Stops the whole run if the server did not start, and shows why.
    QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
    QVERIFY(m_server->createDatabase("tally"));
    m_options.driver = QStringLiteral("QPSQL");
    m_options.path = QStringLiteral("tally");
    m_options.host = QStringLiteral("127.0.0.1");
    m_options.port = m_server->port();
    m_options.user = m_server->user();
}

void TestPostgres::cleanupTestCase()
{
    // Every remaining connection is closed before the server is stopped.
    for (const QString &name : QSqlDatabase::connectionNames())
        data::closeConnection(name);
    m_server.reset();
}

QSqlDatabase TestPostgres::open(const QString &connection)
{
    if (!QSqlDatabase::contains(connection)) {
        const QString error = data::openConnection(m_options, connection);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
    }
    return QSqlDatabase::database(connection, false);
}

QSqlDatabase TestPostgres::openRaw(const QString &connection, const QString &database)
{
    // Registered under the given name even when opening fails, so the test can still look it up
    // later.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setDatabaseName(database);
    db.setHostName(m_options.host);
    db.setPort(m_options.port);
    db.setUserName(m_options.user);
    if (!db.open())
        qWarning("%s", qPrintable(db.lastError().text()));
    return db;
}

void TestPostgres::newDatabaseGetsSchemaAndIsReopenedAsItIs()
{
    // The first opening of the empty "tally" database creates every table, including the price
    // table with its 5 columns.
    QSqlDatabase db = open(data::connections::mainWindow);
    QVERIFY(db.isOpen());
    QVERIFY(data::missingTables(db).isEmpty());
    QCOMPARE(db.record(data::names::priceTable).count(), 5);
    QVERIFY(db.record(data::names::priceTable).contains(QStringLiteral("宽、径（CM）")));

    QSqlQuery query(db);
    QVERIFY(query.exec(data::sql(db, "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称]) VALUES ('原木订单', 'YM1', '甲')")));

    // A second window's connection finds the tables and creates nothing.
    QSqlDatabase second = open(data::connections::settingsWindow);
    QVERIFY(second.isOpen());
    QSqlQuery count(second);
    QVERIFY(count.exec(data::sql(second, "SELECT count(*) FROM [码单表]")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
    // The system row numbered 1 already holds a value, written when the schema was made.
    QVERIFY(count.exec(data::sql(second, "SELECT [启用单价模式] FROM [系统表] WHERE [编号] = 1")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toString(), QStringLiteral("假"));
}

void TestPostgres::mainListSearchesWithBoundText()
{
    QSqlDatabase db = open(data::connections::mainWindow);
    QSqlQuery insert(db);
    // Clears the order left by the previous test, so the list holds exactly the three orders
    // below.
    QVERIFY(insert.exec(data::sql(db, "DELETE FROM [码单表]")));
    // Values are bound rather than spliced into the text, so the quote in O'Brien reaches the
    // table as typed.
    QVERIFY(data::prepare(insert, "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称]) VALUES ('原木订单', :n, :c)", nullptr));
    const QList<QPair<QString, QString>> orders = {
        {"YM20261201080000001", "甲木业"}, {"YM20261201080000002", "O'Brien"}, {"YM20261201080000003", "5x5"}};
    for (const auto &[number, customer] : orders) {
        insert.bindValue(":n", number);
        insert.bindValue(":c", customer);
        QVERIFY(insert.exec());
    }

    app::OrderListModel list(db);
    // A lone quote finds only O'Brien, and the search reports no error.
    QCOMPARE(list.search("'"), QString());
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.search("5_5"), QString());
    QCOMPARE(list.rowCount(), 1);
    // Blank search text shows all three orders; the third row's serial column reads 3.
    QCOMPARE(list.search("  "), QString());
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.index(2, list.serialColumn()).data().toInt(), 3);
}

void TestPostgres::saveWritesHeaderAndLinesExactly()
{
    QSqlDatabase db = open(data::connections::editor);
    editor::LineSetModel lines;
    lines.startPending("YM20261212000000001");
    QCOMPARE(lines.appendLine({"樟子松", "4", "20", "", "3", "0.4806", "1200", "576.72"}), QString());
    QCOMPARE(lines.appendLine({"樟子松", "4", "10", "", "5", "0.226", "900", "203.4"}), QString());

    editor::OrderWriter writer(db);
    const editor::HeaderToWrite header{data::names::logOrder, "YM20261212000000001", "客户", "张三",
                                     "樟子松", QDate(2026, 12, 12)};
    const editor::SaveResult first = writer.saveNewOrder(header, lines);
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(lines.appendLine({"樟子松", "6", "30", "", "1", "0.5", "1000", "500"}), QString());
    // Saving again under the same number, after adding a line, keeps one header instead of adding
    // another.
    const editor::SaveResult second = writer.saveNewOrder(header, lines);
    QVERIFY2(second.ok, qPrintable(second.error));

    QSqlQuery query(db);
    QVERIFY(data::prepare(query, "SELECT count(*), min([材积]), min([价值]), min([检尺日期]) FROM [码单表] WHERE [检尺码单号] = :n", nullptr));
    query.bindValue(":n", header.number);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), 1); // one header after two saves
    // The header totals sum the three lines: 0.4806 + 0.226 + 0.5 = 1.2066 m³ and 576.72 + 203.4 +
    // 500 = 1280.12.
    QCOMPARE(query.value(1).toDouble(), 1.2066);
    QCOMPARE(query.value(2).toDouble(), 1280.12);
    QCOMPARE(query.value(3).toString(), QStringLiteral("2026-12-12"));

    editor::LineSetModel reloaded;
    // Reloading by number finds all three lines and the same value footer.
    QCOMPARE(reloaded.loadOrder(db, header.number), QString());
    QCOMPARE(reloaded.lineCount(), 3);
    QCOMPARE(reloaded.footerText(editor::ColValue), QStringLiteral("1280.12"));
}

void TestPostgres::priceEntriesAndSystemRecord()
{
    QSqlDatabase db = open(data::connections::settingsWindow);
    settings::PriceTable prices(db);
    QVERIFY(prices.add(settings::PriceKind::Log, {"6", "20", "", "1250.5"}).done());
    QVERIFY(prices.add(settings::PriceKind::Log, {"6", "22", "", "1300"}).done());
    // Repeating the 6, 20 entry with another price gives Duplicate, and an unreadable first field
    // gives Refused; neither is stored, as the count of 2 below shows.
    QCOMPARE(prices.add(settings::PriceKind::Log, {"6", "20", "", "1"}).status,
             settings::PriceOutcome::Status::Duplicate);
    QCOMPARE(prices.add(settings::PriceKind::Log, {"1..2", "20", "", "1"}).status,
             settings::PriceOutcome::Status::Refused);

    QList<settings::PriceEntry> entries;
    QCOMPARE(prices.list(settings::PriceKind::Log, &entries), QString());
    QCOMPARE(entries.size(), 2);
    // The 22 entry is found by its width; its key then names it for modify.
    const auto second = std::find_if(entries.begin(), entries.end(),
                                     [](const auto &e) { return e.width.toDouble() == 22; });
    QVERIFY(second != entries.end());
    QVERIFY(prices.modify(second->key, settings::PriceKind::Log, {"6", "22", "", "1350"}).done());
    QCOMPARE(prices.list(settings::PriceKind::Log, &entries), QString());
    // Only the modified entry changed price; the other keeps 1250.5.
    for (const auto &entry : entries)
        QCOMPARE(entry.price.toDouble(), entry.width.toDouble() == 22 ? 1350.0 : 1250.5);

    settings::SystemRecord record(db);
    settings::SystemInfo info{"林海木业", "地址", "李四", "0451-1234567", "检尺码单", true};
    // The system record saves and loads back, including the smart price flag.
    QCOMPARE(record.save(info), QString());
    settings::SystemInfo loaded;
    QCOMPARE(record.load(&loaded), QString());
    QCOMPARE(loaded.reportTitle, QStringLiteral("检尺码单"));
    QVERIFY(loaded.smartPriceMode);
}

void TestPostgres::layoutVersionAndUniqueOrderNumbers()
{
    QSqlDatabase db = open(data::connections::mainWindow);
    QSqlQuery query(db);
    // The version table holds exactly one row, layout 7.
    QVERIFY(query.exec(data::sql(db, "SELECT [版本] FROM [数据库版本]")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 7);
    QVERIFY(!query.next());
    // Read from PostgreSQL's own catalog with plain SQL, not through data::sql.
    QVERIFY(query.exec("SELECT indexname FROM pg_indexes WHERE tablename = '码单表' ORDER BY indexname"));
    QStringList indexes;
    while (query.next())
        indexes << query.value(0).toString();
    QVERIFY2(indexes.contains("码单表_检尺日期") && indexes.contains("码单表_检尺码单号"),
             qPrintable(indexes.join(' ')));

    const QString insert = data::sql(db, "INSERT INTO [码单表] ([订单类型], [检尺码单号]) VALUES ('原木订单', 'YM20261213000000001')");
    QVERIFY(query.exec(insert));
    // The same number a second time is refused by the unique index, with a message that names
    // unique.
    QVERIFY(!query.exec(insert));
    QVERIFY2(query.lastError().text().contains("unique", Qt::CaseInsensitive), qPrintable(query.lastError().text()));
    // Removes the order so later tests on "tally" do not meet it.
    QVERIFY(query.exec(data::sql(db, "DELETE FROM [码单表] WHERE [检尺码单号] = 'YM20261213000000001'")));
}

void TestPostgres::unversionedDatabaseWithRepeatedNumbersIsRefusedThenUpgraded()
{
    // A separate database, built without the program's opening so that it has an older layout.
    QVERIFY(m_server->createDatabase("unversioned"));
    {
        QSqlDatabase raw = openRaw("raw", "unversioned");
        // The raw connection gets the tables without a version table, and nothing yet stops YM1
        // from being inserted twice.
        QCOMPARE(data::createSchema(raw), QString());
        QSqlQuery query(raw);
        for (const char *number : {"YM1", "YM2", "YM1"})
            QVERIFY(query.exec(data::sql(raw, QStringLiteral("INSERT INTO [码单表] ([检尺码单号]) VALUES ('%1')").arg(number))));
    }
    data::DatabaseOptions options = m_options;
    options.path = QStringLiteral("unversioned");
    // Opening refuses the layout, naming YM1 with its count of 2 and leaving out YM2, which occurs
    // once.
    const QString error = data::openConnection(options, "unversioned");
    QVERIFY2(error.contains("YM1（2 个订单）") && !error.contains("YM2"), qPrintable(error));
    // A refused opening leaves no connection registered under that name.
    QVERIFY(!QSqlDatabase::contains("unversioned"));
    {
        QSqlDatabase raw = QSqlDatabase::database("raw");
        QVERIFY(!raw.tables().contains(data::names::versionTable)); // left as it was
        QSqlQuery query(raw);
        // Removes the row with the highest 序号, which is the second YM1, so every number is unique
        // again.
        QVERIFY(query.exec(data::sql(raw, "DELETE FROM [码单表] WHERE [序号] = (SELECT max([序号]) FROM [码单表])")));
    }

    // Now the opening upgrades the database in place: the version row reads 7 and a repeated YM2
    // is refused.
    QCOMPARE(data::openConnection(options, "unversioned"), QString());
    {
        QSqlDatabase db = QSqlDatabase::database("unversioned");
        QSqlQuery query(db);
        QVERIFY(query.exec(data::sql(db, "SELECT [版本] FROM [数据库版本]")) && query.next());
        QCOMPARE(query.value(0).toInt(), 7);
        QVERIFY(!query.exec(data::sql(db, "INSERT INTO [码单表] ([检尺码单号]) VALUES ('YM2')")));
    }
    // The blocks above have let go of their handles, so the connection can be removed without one
    // still in use.
    data::closeConnection("unversioned");

    // A layout newer than this program's is refused.
    {
        QSqlDatabase raw = QSqlDatabase::database("raw");
        QSqlQuery query(raw);
        // Written through the raw connection, which does no layout check.
        QVERIFY(query.exec(data::sql(raw, "UPDATE [数据库版本] SET [版本] = 8")));
    }
    const QString later = data::openConnection(options, "unversioned");
    QVERIFY2(later.contains("8") && later.contains("新版"), qPrintable(later));
    data::closeConnection("raw");
}

void TestPostgres::saveTakesTheNextFreeNumber()
{
    QSqlDatabase db = open(data::connections::editor);
    QSqlQuery query(db);
    // Another order already holds the number the editor will try to use.
    QVERIFY(query.exec(data::sql(db, "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称]) VALUES ('原木订单', 'YM20261213080000999', '别人')")));
    editor::LineSetModel lines;
    lines.startPending("YM20261213080000999");
    QCOMPARE(lines.appendLine({"樟子松", "4", "20", "", "3", "0.4806", "1200", "576.72"}), QString());
    const editor::HeaderToWrite header{data::names::logOrder, "YM20261213080000999", "客户", "张三",
                                     "樟子松", QDate(2026, 12, 13)};
    const editor::SaveResult saved = editor::OrderWriter(db).saveNewOrder(header, lines);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // The save moves to the next free number, one more than the taken one: 0999 becomes 1000 in
    // the last digits.
    QCOMPARE(saved.number, QStringLiteral("YM20261213080001000"));
    QVERIFY(data::prepare(query, "SELECT [客户名称], (SELECT count(*) FROM [详单表] WHERE [订单编号] = :lines) FROM [码单表] WHERE [检尺码单号] = :header", nullptr));
    query.bindValue(":lines", saved.number);
    query.bindValue(":header", saved.number);
    QVERIFY(query.exec() && query.next());
    // The header under the new number carries this save's customer, not the other order's, and its
    // single line is filed under the same number.
    QCOMPARE(query.value(0).toString(), QStringLiteral("客户"));
    QCOMPARE(query.value(1).toInt(), 1);
}

void TestPostgres::mainListKeepsSerialOrderAndShowsSumsWhole()
{
    QSqlDatabase db = open(data::connections::mainWindow);
    QSqlQuery query(db);
    // Starts from an empty table, so only the three orders below are listed.
    QVERIFY(query.exec(data::sql(db, "DELETE FROM [码单表]")));
    for (const char *number : {"YM20261213090000001", "YM20261213090000002", "YM20261213090000003"})
        QVERIFY(query.exec(data::sql(db, QStringLiteral("INSERT INTO [码单表] ([订单类型], [检尺码单号]) VALUES ('原木订单', '%1')").arg(number))));
    // A change writes a new row version, which the table's scan meets last.
    QVERIFY(query.exec(data::sql(db, "UPDATE [码单表] SET [材积] = 452.8752, [价值] = 475398.27 WHERE [检尺码单号] = 'YM20261213090000001'")));

    app::OrderListModel list(db);
    QCOMPARE(list.showAll(), QString());
    const int numberColumn = list.record().indexOf(data::names::orderNumber);
    QStringList numbers;
    for (int row = 0; row < list.rowCount(); ++row)
        numbers << list.index(row, numberColumn).data().toString();
    // The updated first order still lists first, so the list does not follow the table's scan
    // order.
    QCOMPARE(numbers, QStringList({"YM20261213090000001", "YM20261213090000002", "YM20261213090000003"}));
    // The sums read back with every digit, neither rounded nor in exponent form.
    QCOMPARE(list.index(0, list.record().indexOf("材积")).data().toString(), QStringLiteral("452.8752"));
    QCOMPARE(list.index(0, list.record().indexOf("价值")).data().toString(), QStringLiteral("475398.27"));
}

void TestPostgres::statisticsGiveTheSameFigures()
{
    // Its own database, so the figures are the fixture's alone.
    QVERIFY(m_server->createDatabase("stats"));
    data::DatabaseOptions options = m_options;
    options.path = QStringLiteral("stats");
    QCOMPARE(data::openConnection(options, QStringLiteral("统计")), QString());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("统计"), false);
    // The fixture writes the orders whose grouped figures are checked below.
    const QString fillError = test::fillStatsFixture(db);
    QVERIFY2(fillError.isEmpty(), qPrintable(fillError));

    // Code-point order of the groups whatever the server's collation.
    stats::StatsFilter filter;
    filter.from = QDate(2026, 11, 1);
    filter.to = QDate(2026, 11, 30);
    filter.groups = {stats::GroupField::Customer, stats::GroupField::Species};
    stats::StatsResult result;
    QCOMPARE(stats::runStatistics(db, filter, &result), QString());
    // The grouped rows add up to 4 orders but the total says 3, so an order whose lines fall in
    // two species groups counts once in the total. Pieces sum plainly: 5 + 3 + 2 + 15 = 25.
    // Volumes show four decimals and values two.
    QCOMPARE(stats::tabSeparated(result, filter.groups),
             QStringLiteral("customer\tspecies\torders\tpieces\tvolume\tvalue\n"
                            "张老板\t樟子松\t1\t5\t0.4001\t480.56\n"
                            "王老板\t樟子松\t1\t3\t0.4806\t576.72\n"
                            "王老板\t落叶松\t1\t2\t0.2260\t203.40\n"
                            "老李\"木业'\t红松\t1\t15\t1.5333\t1800.00\n"
                            "total\t\t3\t25\t2.6400\t3060.68\n"));

    // With no dates and only log orders, months outside November appear, and the total counts 4
    // orders.
    stats::StatsFilter months;
    months.groups = {stats::GroupField::Month};
    months.kind = stats::OrderKindFilter::Log;
    QCOMPARE(stats::runStatistics(db, months, &result), QString());
    QCOMPARE(stats::tabSeparated(result, months.groups),
             QStringLiteral("month\torders\tpieces\tvolume\tvalue\n"
                            "2026-10\t1\t7\t0.7000\t700.00\n"
                            "2026-11\t2\t10\t1.1067\t1260.68\n"
                            "2026-12\t1\t1\t0.1000\t100.00\n"
                            "total\t4\t18\t1.9067\t2060.68\n"));

    stats::Statement statement;
    QString error;
    // Reads the same database through the statement path instead of the grouped query.
    QVERIFY2(stats::loadStatement(db, test::quotedCustomer, filter.from, filter.to, &statement, &error),
             qPrintable(error));
    QCOMPARE(statement.orders.size(), 1);
    QCOMPARE(statement.orders[0].number, QStringLiteral("JC2"));
    QCOMPARE(stats::valueText(statement.total.value), QStringLiteral("1800.00"));
    data::closeConnection(QStringLiteral("统计"));
}

void TestPostgres::scaleComparisonGivesTheSameFiguresAndSheet()
{
    QVERIFY(m_server->createDatabase("compare"));
    data::DatabaseOptions options = m_options;
    options.path = QStringLiteral("compare");
    QCOMPARE(data::openConnection(options, QStringLiteral("对照")), QString());
    const QString fillError =
        test::fillCompareFixture(QSqlDatabase::database(QStringLiteral("对照"), false));
    // Filled through a connection of its own, which is closed again before the program runs as a
    // separate process.
    data::closeConnection(QStringLiteral("对照"));
    QVERIFY2(fillError.isEmpty(), qPrintable(fillError));

    // The program itself, told by its settings file to use the server.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("tesvane.ini"));
    m_server->writeProgramSettings(config);
    // Runs the built program with the compare options plus any extras. It keeps the standard
    // output and prints the error output only when the program fails.
    auto run = [&](const QStringList &more, QString *out) {
        const test::ProgramRun program = test::runBuiltProgram(
            QStringLiteral("tesvane"),
            QStringList{"--config", config, "--database", "compare", "--compare-scales", test::compareOrder} + more);
        *out = program.out;
        if (program.exitCode != 0)
            qWarning("%s", qPrintable(program.err));
        return program.exitCode;
    };
    QString out;
    QCOMPARE(run({}, &out), 0);
    // Pieces total 3 + 2 + 4 + 1 = 10, and gb totals 2.1104. Each ratio is gb over that scale,
    // counting only the lines the scale covers: 2.1104 ÷ 2.395 = 0.8812 for jas. Gost has no
    // figure for the 11.8 m log, so its ratio is 1.8228 ÷ 1.773 = 1.0281.
    QCOMPARE(out, QStringLiteral("length\tdiameter\tpieces\tgb\tjas\tgost\tbrereton\n"
                                 "unit\tm\tcm\t\tm3\tm3\tm3\tm3\n"
                                 "4\t20\t3\t0.4524\t0.480\t0.441\t0.378\n"
                                 "6\t30\t2\t1.0700\t1.154\t1.04\t0.848\n"
                                 "4\t14\t4\t0.3004\t0.312\t0.292\t0.248\n"
                                 "11.8\t16\t1\t0.2876\t0.449\t-\t0.237\n"
                                 "total\t\t10\t2.1104\t2.395\t1.773\t1.711\n"
                                 "gb-ratio\t\t\t1.0000\t0.8812\t1.0281\t1.2334\n"));

    const QString pdf = dir.filePath(QStringLiteral("compare.pdf"));
    // The same comparison with the doyle scale added, written as a PDF; its text must contain each
    // of the four parts below.
    QCOMPARE(run({"--scales", "doyle", "--output", pdf}, &out), 0);
    const QString text = test::squeezed(test::pdfText(pdf));
    for (const QString &part : {QStringLiteral("林海木业"), QStringLiteral("客户名称：王老板"),
                                QStringLiteral("合计102.1104213"),
                                QStringLiteral("9.908m³/千板英尺")})
        QVERIFY2(text.contains(part), qPrintable(part + " not in " + text));
}

QTEST_GUILESS_MAIN(TestPostgres)
#include "tst_postgres.moc"
