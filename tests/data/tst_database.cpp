#include "TestSupport.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace tesvane;

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void newFileGetsSchemaAndSystemRecord();
    void existingFileIsOpenedAsItIs();
    void unopenableDatabaseIsRefusedAndLeftUntouched_data();
    void unopenableDatabaseIsRefusedAndLeftUntouched();
    void lockedDatabaseIsRefused();
    void numberTextsAreBoundStrictly_data();
    void numberTextsAreBoundStrictly();
    void trimBlanksRemovesBlanksAndControls();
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
    QCOMPARE(lineColumns, QStringList({"ID", "材种", "订单编号", "长", "高", "径", "根", "材积", "单价", "价值"}));

    // 序号 numbers the headers by itself.
    QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010123", "甲"));
    QVERIFY(fixture.addOrder(data::names::logOrder, "YM20261201101010124", "乙"));
    QCOMPARE(fixture.scalar("SELECT max([序号]) - min([序号]) FROM [码单表]").toInt(), 1);

    const QVariant indexes = fixture.scalar(
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('详单表', '码单表')");
    QCOMPARE(indexes.toInt(), 2);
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

void TestDatabase::lockedDatabaseIsRefused()
{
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
        QVERIFY(query.exec("PRAGMA locking_mode=EXCLUSIVE"));
        QVERIFY(query.exec("BEGIN EXCLUSIVE"));
        QVERIFY(query.exec("UPDATE \"系统表\" SET \"单位名称\" = 'x'"));

        const QString error = data::openConnection(options, "second");
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains("locked", Qt::CaseInsensitive) || error.contains("锁定"),
                 qPrintable(error));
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

void TestDatabase::trimBlanksRemovesBlanksAndControls()
{
    QCOMPARE(data::trimBlanks(QStringLiteral(" \t\r\n 张 三\x01 ")), QStringLiteral("张 三"));
    QCOMPARE(data::trimBlanks(QStringLiteral("   ")), QString());
    // A full-width blank is text, not a blank.
    QCOMPARE(data::trimBlanks(QStringLiteral("\u3000x")), QStringLiteral("\u3000x"));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
