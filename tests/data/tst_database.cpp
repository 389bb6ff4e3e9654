#include "ReadOnlyRun.h"
#include "data/ConnectionRegistry.h"
#include "data/DatabaseFile.h"
#include "data/FileIdentity.h"
#include "TestSupport.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <optional>

using namespace tesvane;

namespace {

// The layout version this program's databases carry: the last upgrade step's.
constexpr int currentVersion = 7;

const QString insertHeaderSql =
    QStringLiteral("INSERT INTO [码单表] ([订单类型], [检尺码单号]) VALUES ('原木订单', ?)");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database as the program wrote it before layout versions were kept:
// the four tables, an index that lets a number repeat, user_version 0.
bool makeUnversionedDatabase(const QString &path, const QStringList &numbers, int userVersion = 0)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ok = db.open() && data::createSchema(db).isEmpty();
        QSqlQuery query(db);
        for (const QString &number : numbers) {
            ok = ok && query.prepare(data::sql(db, insertHeaderSql));
            query.addBindValue(number);
            ok = ok && query.exec();
        }
        ok = ok && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

int storedVersion(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() ? query.value(0).toInt()
                                                                           : -1;
}

// Run by the test in a child process that may not write the database: what
// opening it for saving and for reading gives, one line each.
int openProbe(const QString &path)
{
    QTextStream out(stdout);
    data::DatabaseOptions options;
    options.path = path;
    const QString writeError = data::openConnection(options, QStringLiteral("saving"));
    out << "saving: " << (writeError.isEmpty() ? QStringLiteral("opened") : writeError.simplified())
        << '\n';
    options.readOnly = true;
    const QString readError = data::openConnection(options, QStringLiteral("reading"));
    if (!readError.isEmpty()) {
        out << "reading: " << readError.simplified() << '\n';
        return 0;
    }
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("reading"));
    QSqlQuery query(db);
    const bool read = query.exec(data::sql(db, QStringLiteral("SELECT count(*) FROM [码单表]")))
                      && query.next();
    out << "reading: opened, read-only " << data::isReadOnly(db) << ", orders "
        << (read ? query.value(0).toInt() : -1) << '\n';
    query.finish();
    const QString stored = data::writeInTransaction(db, [&](QString *error) {
        QSqlQuery insert(db);
        const bool ok = insert.exec(data::sql(db, QStringLiteral(
            "INSERT INTO [码单表] ([检尺码单号]) VALUES ('YM99')")));
        *error = insert.lastError().text();
        return ok;
    });
    out << "writing while reading: " << (stored.isEmpty() ? "stored" : "refused") << '\n';
    return 0;
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void newFileGetsSchemaAndSystemRecord();
    void existingFileIsOpenedAsItIs();
    void unopenableDatabaseIsRefusedAndLeftUntouched_data();
    void unopenableDatabaseIsRefusedAndLeftUntouched();
    void foreignSqliteFileIsRefusedAndLeftUntouched_data();
    void foreignSqliteFileIsRefusedAndLeftUntouched();
    void lockedDatabaseIsRefused_data();
    void lockedDatabaseIsRefused();
    void numberTextsAreBoundStrictly_data();
    void numberTextsAreBoundStrictly();
    void writesStopWhenTheFileIsRemovedOrReplaced_data();
    void writesStopWhenTheFileIsRemovedOrReplaced();
    void journalFilesInUseElsewhereStayInPlace();
    void everyRegisteredConnectionFollowsAFileSwap();
    void missingFileWithLeftoversIsNotCreatedAnew_data();
    void missingFileWithLeftoversIsNotCreatedAnew();
    void unversionedDatabaseIsUpgraded();
    void refusedLayoutLeavesTheFileAsItIs_data();
    void refusedLayoutLeavesTheFileAsItIs();
    void unwritableDatabaseIsOpenedForReadingOnly_data();
    void unwritableDatabaseIsOpenedForReadingOnly();
};

void TestDatabase::newFileGetsSchemaAndSystemRecord()
{
    test::TempDatabase fixture;
    QVERIFY2(fixture.isOpen(), qPrintable(fixture.error()));

    QVERIFY(data::missingTables(fixture.db()).isEmpty());
    QCOMPARE(QFile(fixture.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup
                                                    | QFileDevice::WriteOther | QFileDevice::WriteGroup),
             QFileDevice::Permissions());

    QSqlQuery system(fixture.db());
    QVERIFY(system.exec(data::sql(fixture.db(), QStringLiteral("SELECT * FROM [系统表]"))));
    QVERIFY(system.next());
    QCOMPARE(system.value(QStringLiteral("编号")).toInt(), 1);
    QCOMPARE(system.value(QStringLiteral("启用单价模式")).toString(), QStringLiteral("假"));
    QCOMPARE(system.value(QStringLiteral("单位名称")).toString(), QString());
    QVERIFY(!system.next());

    // The exact column names, full-width parentheses and 、 included.
    const QSqlRecord prices = fixture.db().record(data::names::priceTable);
    QCOMPARE(prices.count(), 5);
    for (const QString &column : {QStringLiteral("类型"), QStringLiteral("长（M）"),
                                  QStringLiteral("宽、径（CM）"), QStringLiteral("高（CM）"),
                                  QStringLiteral("单价")})
        QVERIFY2(prices.contains(column), qPrintable(column));
    const QSqlRecord lines = fixture.db().record(data::names::lineTable);
    QStringList lineColumns;
    for (int i = 0; i < lines.count(); ++i)
        lineColumns << lines.fieldName(i);
    QCOMPARE(lineColumns, QStringList({"ID", "材种", "订单编号", "长", "高", "径", "根", "材积", "单价", "价值", "捆号"}));

    // The tables exactly as the program has always made them: files made
    // by earlier versions and by this one are the same format.
    const QStringList tableSql = {
        R"(CREATE TABLE "码单表" ("序号" INTEGER PRIMARY KEY AUTOINCREMENT, "订单类型" VARCHAR(50), )"
        R"("检尺码单号" VARCHAR(50), "客户名称" VARCHAR(255), "检尺日期" VARCHAR(10), )"
        R"("经手人" VARCHAR(255), "材种" VARCHAR(255), "根数" INTEGER, "材积" REAL, "价值" NUMERIC(19,4)))",
        R"(CREATE TABLE "详单表" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "材种" VARCHAR(50), )"
        R"("订单编号" VARCHAR(50), "长" REAL, "高" INTEGER, "径" INTEGER, "根" INTEGER, "材积" REAL, )"
        R"("单价" NUMERIC(19,4), "价值" NUMERIC(19,4), "捆号" VARCHAR(50)))",
        R"(CREATE TABLE "单价表" ("类型" VARCHAR(50), "长（M）" REAL, "宽、径（CM）" REAL, )"
        R"("高（CM）" REAL, "单价" NUMERIC(19,4)))",
        R"(CREATE TABLE "系统表" ("编号" INTEGER PRIMARY KEY, "单位名称" VARCHAR(255), )"
        R"("单位地址" VARCHAR(255), "联系人" VARCHAR(255), "联系电话" VARCHAR(255), )"
        R"("报表标题" VARCHAR(255), "启用单价模式" VARCHAR(10)))",
    };
    for (const QString &expected : tableSql) {
        const QString table = expected.section(u'"', 1, 1);
        QCOMPARE(fixture.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?",
                                {table}).toString(),
                 expected);
    }

    // 序号 numbers the headers by itself.
    QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010123", "甲"));
    QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010124", "乙"));
    QCOMPARE(fixture.scalar("SELECT max([序号]) - min([序号]) FROM [码单表]").toInt(), 1);

    const QVariant indexes = fixture.scalar(
        "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
        "AND tbl_name IN ('详单表', '码单表') ORDER BY name)");
    QCOMPARE(indexes.toString(), QStringLiteral("码单表_检尺日期 码单表_检尺码单号 详单表_订单编号"));

    // A new file is at the current layout: one header per number.
    QCOMPARE(storedVersion(fixture.db()), currentVersion);
    QVERIFY(fixture.exec(insertHeaderSql, {"YM20261201101010125"}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^exec: .*UNIQUE"));
    QVERIFY(!fixture.exec(insertHeaderSql, {"YM20261201101010125"}));
}

void TestDatabase::existingFileIsOpenedAsItIs()
{
    QString path;
    QTemporaryDir keep;
    {
        test::TempDatabase fixture;
        QVERIFY(fixture.isOpen());
        QVERIFY(fixture.addOrder(data::names::sawnOrder, "JC20261201101010123", "客户"));
        QVERIFY(fixture.exec("UPDATE [系统表] SET [单位名称] = ? WHERE [编号] = 1", {"林场"}));
        QVERIFY(fixture.exec("CREATE TABLE [extra] ([x] INTEGER)"));
        data::closeConnection(data::connections::mainWindow);
        path = keep.filePath("copy.sqlite");
        QVERIFY(QFile::copy(fixture.path(), path));
    }
    data::DatabaseOptions options;
    options.path = path;
    QCOMPARE(data::openConnection(options, "reopen"), QString());
    {
        QSqlDatabase db = QSqlDatabase::database("reopen");
        QSqlQuery query(db);
        QVERIFY(query.exec(data::sql(db, "SELECT [客户名称] FROM [码单表]")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("客户"));
        QVERIFY(query.exec(data::sql(db, "SELECT [单位名称] FROM [系统表] WHERE [编号] = 1")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("林场"));
        QVERIFY(db.tables().contains("extra"));
    }
    data::closeConnection("reopen");
}

void TestDatabase::unopenableDatabaseIsRefusedAndLeftUntouched_data()
{
    QTest::addColumn<QByteArray>("content"); // written to the file first; "<none>" = no file
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("missing folder") << QByteArray("<none>") << "no/such/folder/db.sqlite";
    QTest::newRow("text file") << QByteArray("这不是数据库\nplain text, long enough to be read as a header ........................................................\n") << "db.sqlite";
    QTest::newRow("empty file") << QByteArray() << "db.sqlite";
    QTest::newRow("folder") << QByteArray("<dir>") << "db.sqlite";
}

void TestDatabase::unopenableDatabaseIsRefusedAndLeftUntouched()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    const QString path = dir.filePath(relativePath);
    if (content == "<dir>") {
        QVERIFY(QDir(dir.path()).mkdir(relativePath));
    } else if (content != "<none>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    data::DatabaseOptions options;
    options.path = path;
    const QString error = data::openConnection(options, "bad");
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(!QSqlDatabase::contains("bad"));

    if (content == "<none>") {
        QVERIFY(!QFile::exists(path));
    } else if (content != "<dir>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    // No journal or WAL files left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
             content == "<none>" || content == "<dir>" ? 0 : 1);
}

void TestDatabase::foreignSqliteFileIsRefusedAndLeftUntouched_data()
{
    // Statements that make a valid SQLite file of another program.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("missing"); // the tables the message names

    QTest::newRow("another program's table")
        << QStringList{"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
                       "INSERT INTO notes (body) VALUES ('keep me')"}
        << QStringList{"码单表", "详单表", "单价表", "系统表"};
    QTest::newRow("no table at all") << QStringList{"PRAGMA user_version = 7"}
                                     << QStringList{"码单表", "详单表", "单价表", "系统表"};
    QTest::newRow("two of the four")
        << QStringList{"CREATE TABLE \"码单表\" (\"序号\" INTEGER)",
                       "CREATE TABLE \"系统表\" (\"编号\" INTEGER)"}
        << QStringList{"详单表", "单价表"};
}

void TestDatabase::foreignSqliteFileIsRefusedAndLeftUntouched()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, missing);
    QTemporaryDir dir;
    const QString path = dir.filePath("other.sqlite");
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());

    for (const bool readOnly : {false, true}) {
        data::DatabaseOptions options;
        options.path = path;
        options.readOnly = readOnly;
        const QString error = data::openConnection(options, "foreign");
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("不是本程序的数据库")),
                 qPrintable(error));
        for (const QString &table : {QStringLiteral("码单表"), QStringLiteral("详单表"),
                                     QStringLiteral("单价表"), QStringLiteral("系统表")})
            QCOMPARE(error.contains(table), missing.contains(table));
        QVERIFY(!QSqlDatabase::contains("foreign"));
    }
    // Not a table created, nothing written, no journal left beside it.
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"other.sqlite"});
}

void TestDatabase::lockedDatabaseIsRefused_data()
{
    QTest::addColumn<bool>("exclusive");
    QTest::newRow("held exclusively") << true;
    // Readable, but the switch to WAL waits for the writer and is refused.
    QTest::newRow("another program writing") << false;
}

void TestDatabase::lockedDatabaseIsRefused()
{
    QFETCH(bool, exclusive);
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    data::DatabaseOptions options;
    options.path = path;
    QCOMPARE(data::openConnection(options, "owner"), QString());
    data::closeConnection("owner");

    // Another program holding the file exclusively.
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        QSqlQuery query(holder);
        QVERIFY(query.exec("PRAGMA journal_mode=DELETE"));
        if (exclusive) {
            QVERIFY(query.exec("PRAGMA locking_mode=EXCLUSIVE"));
            QVERIFY(query.exec("BEGIN EXCLUSIVE"));
        } else {
            QVERIFY(query.exec("BEGIN IMMEDIATE"));
        }
        QVERIFY(query.exec("UPDATE \"系统表\" SET \"单位名称\" = 'x'"));

        const QString error = data::openConnection(options, "second");
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains("locked", Qt::CaseInsensitive) || error.contains("锁定"),
                 qPrintable(error));
        if (!exclusive)
            QVERIFY2(error.contains("WAL"), qPrintable(error));
        QVERIFY(!QSqlDatabase::contains("second"));
        QVERIFY(query.exec("ROLLBACK"));
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
}

void TestDatabase::numberTextsAreBoundStrictly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored");

    const int real = int(data::NumberColumn::Real);
    const int integer = int(data::NumberColumn::Integer);
    const int currency = int(data::NumberColumn::Currency);
    QTest::newRow("real") << "12.5" << real << true << QVariant(12.5);
    QTest::newRow("real with blanks") << " .5 " << real << true << QVariant(0.5);
    QTest::newRow("empty is no value") << "" << real << true << QVariant();
    QTest::newRow("blanks are no value") << "  " << integer << true << QVariant();
    QTest::newRow("two points") << "1..2" << real << false << QVariant();
    QTest::newRow("prompt text") << "长(M)" << real << false << QVariant();
    QTest::newRow("comma") << "1,5" << currency << false << QVariant();
    QTest::newRow("whole number") << "20" << integer << true << QVariant(20);
    QTest::newRow("fraction into integer") << "20.5" << integer << false << QVariant();
    QTest::newRow("currency keeps four decimals") << "1.23456" << currency << true << QVariant(1.2346);
    // 2.00015 as a double lies below the half; the typed text does not.
    QTest::newRow("currency half of the typed text") << "2.00015" << currency << true << QVariant(2.0002);
    QTest::newRow("currency a hair below a half") << "-7.1234499" << currency << true << QVariant(-7.1234);
}

void TestDatabase::numberTextsAreBoundStrictly()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);

    test::TempDatabase fixture;
    QVERIFY(fixture.isOpen());
    const QString columnName = column == int(data::NumberColumn::Integer)    ? "径"
                               : column == int(data::NumberColumn::Currency) ? "单价"
                                                                              : "长";
    QSqlQuery insert(fixture.db());
    QString error;
    QVERIFY(data::prepare(insert, QStringLiteral("INSERT INTO [详单表] ([订单编号], [%1]) VALUES ('n', :v)").arg(columnName), &error));
    const bool bound = data::bindNumberText(insert, ":v", text, data::NumberColumn(column), &error);
    QCOMPARE(bound, accepted);
    if (!accepted) {
        QVERIFY2(error.contains(text), qPrintable(error));
        return;
    }
    QVERIFY2(data::exec(insert, &error), qPrintable(error));
    const QVariant value = fixture.scalar(QStringLiteral("SELECT [%1] FROM [详单表]").arg(columnName));
    if (!stored.isValid()) {
        QVERIFY(value.isNull());
    } else {
        QCOMPARE(value.toDouble(), stored.toDouble());
        // Stored as a number, never as text.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT typeof([%1]) FROM [详单表]").arg(columnName)).toString() == "text", false);
    }
}


void TestDatabase::writesStopWhenTheFileIsRemovedOrReplaced_data()
{
    QTest::addColumn<bool>("replace");       // else removed
    QTest::addColumn<bool>("duringAWrite");  // between the statements and the commit

    QTest::newRow("removed") << false << false;
    QTest::newRow("replaced") << true << false;
    QTest::newRow("removed during a write") << false << true;
    QTest::newRow("replaced during a write") << true << true;
}

void TestDatabase::writesStopWhenTheFileIsRemovedOrReplaced()
{
    QFETCH(bool, replace);
    QFETCH(bool, duringAWrite);
    test::TempDatabase fixture;
    QVERIFY(fixture.isOpen());
    QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010123", "甲"));

    std::optional<data::Transaction> write;
    if (duringAWrite) {
        write.emplace(fixture.db());
        QVERIFY(write->isActive());
        QVERIFY(fixture.exec("DELETE FROM [码单表]"));
    }
    if (replace)
        QVERIFY(fixture.replaceFile());
    else
        QVERIFY(QFile::remove(fixture.path()));

    QString error;
    if (duringAWrite) {
        QVERIFY(!write->commit());
        error = write->errorText();
        write.reset();
    } else {
        bool written = false;
        error = data::writeInTransaction(fixture.db(), [&](QString *) { return written = true; });
        QVERIFY(!written);
    }
    QVERIFY2(error.contains(QStringLiteral("删除或替换")) && error.contains(QStringLiteral("重新启动"))
                 && error.contains(fixture.path()),
             qPrintable(error));
    if (!replace)
        return;
    // The file now standing there was not touched, also not by the old
    // file's log when the old connection closed; a connection opened to it
    // afterwards writes to it as usual.
    data::closeConnection(data::connections::mainWindow);
    data::DatabaseOptions options;
    options.path = fixture.path();
    QCOMPARE(data::openConnection(options, data::connections::mainWindow), QString());
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [码单表]").toInt(), 0);
    QCOMPARE(data::writeInTransaction(fixture.db(), [&](QString *) {
                 return fixture.addOrder(data::names::logOrder, "YM20261201101010124", "乙");
             }),
             QString());
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QCOMPARE(fixture.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

void TestDatabase::journalFilesInUseElsewhereStayInPlace()
{
    test::TempDatabase fixture;
    QVERIFY(fixture.isOpen());
    QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010123", "甲"));
    QVERIFY(fixture.replaceFile());
    // Another program opens the file now at the path and goes on using the
    // journal files there: it holds SQLite's lock on the -shm file.
    QProcess holder;
    holder.start(QStringLiteral("python3"),
                 {"-c",
                  "import sqlite3, sys\n"
                  "c = sqlite3.connect(sys.argv[1])\n"
                  "c.execute('PRAGMA journal_mode=WAL').fetchall()\n"
                  "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                  "print('ready', flush=True)\n"
                  "sys.stdin.read()\n",
                  fixture.path()});
    QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
    auto stopHolder = qScopeGuard([&] {
        holder.closeWriteChannel();
        holder.waitForFinished();
    });
    QByteArray said;
    while (!said.contains("ready") && holder.waitForReadyRead(30000))
        said += holder.readAllStandardOutput();
    QVERIFY2(said.contains("ready"), holder.readAllStandardError().constData());
    const auto wal = data::fileIdentity(fixture.path() + "-wal");
    const auto shm = data::fileIdentity(fixture.path() + "-shm");
    QVERIFY(wal && shm);

    const QString error = data::checkDatabaseFile(fixture.db());
    QVERIFY2(error.contains(QStringLiteral("删除或替换")) && error.contains(QStringLiteral("正被另一个程序使用")),
             qPrintable(error));
    QCOMPARE(data::fileIdentity(fixture.path() + "-wal"), wal);
    QCOMPARE(data::fileIdentity(fixture.path() + "-shm"), shm);
    QVERIFY(QDir(fixture.folder()).entryList({"*replaced*"}, QDir::Files).isEmpty());
}

void TestDatabase::everyRegisteredConnectionFollowsAFileSwap()
{
    test::TempDatabase fixture;
    QVERIFY(fixture.isOpen());
    const QString window = data::connections::mainWindow;
    QCOMPARE(data::openCopy(window, "a window's own"), QString());
    data::ConnectionRegistry &registry = data::ConnectionRegistry::instance();
    QVERIFY(registry.names().contains(window) && registry.names().contains("a window's own"));

    // The hook runs while the connections are still open.
    bool openAtHook = false;
    const auto hook = connect(&registry, &data::ConnectionRegistry::aboutToSuspend, this, [&] {
        openAtHook = QSqlDatabase::database("a window's own", false).isOpen();
    });
    QCOMPARE(registry.suspendAll(), QString());
    auto reopen = qScopeGuard([&] { registry.reopenAll(); });
    disconnect(hook);
    QVERIFY(openAtHook);
    QVERIFY(!fixture.db().isOpen());
    QVERIFY(!QSqlDatabase::database("a window's own", false).isOpen());

    // A worker that starts meanwhile waits for the reopen.
    int workerCount = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        data::WorkerConnection connection(window);
        QSqlQuery query(connection.db());
        if (query.exec("SELECT count(*) FROM \"码单表\"") && query.next())
            workerCount = query.value(0).toInt();
    }));
    worker->start();

    // What a restore does: another database with one order takes the name.
    const QString other = fixture.folder() + "/other.sqlite";
    {
        data::DatabaseOptions options;
        options.path = other;
        QCOMPARE(data::openConnection(options, "other"), QString());
        QSqlQuery insert(QSqlDatabase::database("other"));
        QVERIFY(insert.exec("INSERT INTO \"码单表\" (\"检尺码单号\") VALUES ('YM1')"));
    }
    data::closeConnection("other");
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(fixture.path()).constData())
            == 0);

    reopen.dismiss();
    QCOMPARE(registry.reopenAll(), QString());
    QVERIFY(worker->wait(30000));
    QCOMPARE(workerCount, 1);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QSqlQuery copy(QSqlDatabase::database("a window's own"));
    QVERIFY(copy.exec("SELECT count(*) FROM \"码单表\"") && copy.next());
    QCOMPARE(copy.value(0).toInt(), 1);
    copy = QSqlQuery();
    data::closeConnection("a window's own");
    QVERIFY(!registry.names().contains("a window's own"));
}

void TestDatabase::missingFileWithLeftoversIsNotCreatedAnew_data()
{
    QTest::addColumn<QStringList>("leftovers");
    QTest::newRow("-wal") << QStringList{"db.sqlite-wal"};
    QTest::newRow("-shm") << QStringList{"db.sqlite-shm"};
    QTest::newRow("both") << QStringList{"db.sqlite-wal", "db.sqlite-shm"};
}

void TestDatabase::missingFileWithLeftoversIsNotCreatedAnew()
{
    QFETCH(QStringList, leftovers);
    QTemporaryDir dir;
    for (const QString &name : leftovers) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("journal");
    }
    data::DatabaseOptions options;
    options.path = dir.filePath("db.sqlite");
    const QString error = data::openConnection(options, "leftovers");
    for (const QString &name : leftovers)
        QVERIFY2(error.contains(name), qPrintable(error));
    QVERIFY(!QFile::exists(options.path));
    QVERIFY(!QSqlDatabase::contains("leftovers"));
    for (const QString &name : leftovers)
        QCOMPARE(fileBytes(dir.filePath(name)), QByteArray("journal"));
}

void TestDatabase::unversionedDatabaseIsUpgraded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    QVERIFY(makeUnversionedDatabase(path, {"YM20261201101010123", "YM20261201101010124"}));
    data::DatabaseOptions options;
    options.path = path;
    QCOMPARE(data::openConnection(options, "upgraded"), QString());
    {
        QSqlDatabase db = QSqlDatabase::database("upgraded");
        QCOMPARE(storedVersion(db), currentVersion);
        QSqlQuery query(db);
        QVERIFY(query.exec(data::sql(db, "SELECT count(*) FROM [码单表]")) && query.next());
        QCOMPARE(query.value(0).toInt(), 2);
        QVERIFY(query.prepare(data::sql(db, insertHeaderSql)));
        query.addBindValue("YM20261201101010124");
        QVERIFY(!query.exec());
        QVERIFY(query.exec("SELECT count(*) FROM sqlite_master WHERE name = '码单表_检尺日期'")
                && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
    }
    data::closeConnection("upgraded");
}

void TestDatabase::refusedLayoutLeavesTheFileAsItIs_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("notSaid");

    QTest::newRow("numbers used twice")
        << QStringList{"YM1", "YM2", "YM1", "JC3", "JC3", "JC3"} << 0
        << QStringList{"YM1（2 个订单）", "JC3（3 个订单）"} << QStringList{"YM2"};
    QTest::newRow("later version") << QStringList{"YM1"} << currentVersion + 1
                                   << QStringList{QString::number(currentVersion + 1), "新版"}
                                   << QStringList();
}

void TestDatabase::refusedLayoutLeavesTheFileAsItIs()
{
    QFETCH(QStringList, numbers);
    QFETCH(int, version);
    QFETCH(QStringList, said);
    QFETCH(QStringList, notSaid);
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    QVERIFY(makeUnversionedDatabase(path, numbers, version));
    const QByteArray before = fileBytes(path);

    data::DatabaseOptions options;
    options.path = path;
    const QString error = data::openConnection(options, "refused");
    for (const QString &text : said)
        QVERIFY2(error.contains(text), qPrintable(error));
    for (const QString &text : notSaid)
        QVERIFY2(!error.contains(text), qPrintable(error));
    QVERIFY(!QSqlDatabase::contains("refused"));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"db.sqlite"});
}

void TestDatabase::unwritableDatabaseIsOpenedForReadingOnly_data()
{
    QTest::addColumn<bool>("wholeFolder"); // else only the file is read-only
    QTest::newRow("folder") << true;
    QTest::newRow("file") << false;
}

void TestDatabase::unwritableDatabaseIsOpenedForReadingOnly()
{
    QFETCH(bool, wholeFolder);
    QString path;
    QTemporaryDir keep;
    {
        test::TempDatabase fixture;
        QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010123", "甲"));
        data::closeConnection(data::connections::mainWindow);
        path = keep.filePath("db.sqlite");
        QVERIFY(QFile::copy(fixture.path(), path));
    }
    const QByteArray before = fileBytes(path);

    QProcess probe;
    const QString arranged = test::runWithReadOnlyPath(
        probe, wholeFolder ? keep.path() : path, QCoreApplication::applicationFilePath(),
        {QStringLiteral("--open-probe"), path});
    if (!arranged.isEmpty())
        QSKIP(qPrintable(arranged));
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    QVERIFY2(lines.size() >= 3, qPrintable(probe.readAllStandardError()));
    QVERIFY2(lines[0].startsWith("saving: 无法打开数据库") && lines[0].contains("无法在其中保存订单"),
             qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("reading: opened, read-only 1, orders 1"));
    QCOMPARE(lines[2], QStringLiteral("writing while reading: refused"));
    QCOMPARE(fileBytes(path), before);
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--open-probe") == 0) {
        QCoreApplication application(argc, argv);
        return openProbe(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    TestDatabase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
