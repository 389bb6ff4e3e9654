#include "ConcurrentSaves.h"
#include "PostgresServer.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QTest>

using namespace tesvane;

// Writers on the server option: concurrent saves wait their turn, none
// fails, and every order number stays unique.
class TestPostgresWriters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void threadsSaveOneAfterTheOther();
    void readingAnOlderLayoutAsksForAnOpenFirst();

private:
    data::DatabaseOptions options(const QString &database) const;
    std::unique_ptr<test::PostgresServer> m_server;
};

void TestPostgresWriters::initTestCase()
{
    m_server = std::make_unique<test::PostgresServer>();
    QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
}

data::DatabaseOptions TestPostgresWriters::options(const QString &database) const
{
    data::DatabaseOptions options;
    options.driver = QStringLiteral("QPSQL");
    options.path = database;
    options.host = QStringLiteral("127.0.0.1");
    options.port = m_server->port();
    options.user = m_server->user();
    return options;
}

void TestPostgresWriters::threadsSaveOneAfterTheOther()
{
    QVERIFY(m_server->createDatabase(QStringLiteral("writers")));
    // The tables are made once, before the writers start.
    QCOMPARE(data::openConnection(options(QStringLiteral("writers")), QStringLiteral("check")), QString());
    const QStringList failures = test::saveFromThreads(options(QStringLiteral("writers")), 4, 25);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    const QString check = test::checkOrdersWhole(QSqlDatabase::database(QStringLiteral("check"), false), 100);
    data::closeConnection(QStringLiteral("check"));
    QVERIFY2(check.isEmpty(), qPrintable(check));
}

void TestPostgresWriters::readingAnOlderLayoutAsksForAnOpenFirst()
{
    QVERIFY(m_server->createDatabase(QStringLiteral("older")));
    QCOMPARE(data::openConnection(options(QStringLiteral("older")), QStringLiteral("writer")), QString());
    {
        const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("writer"), false);
        QCOMPARE(data::execute(db, QStringLiteral("UPDATE [%1] SET [%2] = 2")
                                       .arg(data::names::versionTable, data::names::version)),
                 QString());
    }
    data::closeConnection(QStringLiteral("writer"));

    data::DatabaseOptions reading = options(QStringLiteral("older"));
    reading.readOnly = true;
    data::OpenFailure failure = data::OpenFailure::None;
    const QString error = data::openConnection(reading, QStringLiteral("reader"), &failure);
    QCOMPARE(failure, data::OpenFailure::OlderLayout);
    QVERIFY2(error.contains(QStringLiteral("请先用本版本的程序正常打开它一次")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestPostgresWriters)
#include "tst_postgres_writers.moc"
