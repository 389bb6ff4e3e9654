// The receiving check on a real PostgreSQL server that the test starts on
// 127.0.0.1: the hand-worked list and tallies give the same figures there,
// through the program's reads and through the built program.
#include "PdfReader.h"
#include "PostgresServer.h"
#include "ProgramRun.h"
#include "ReceivingFixture.h"
#include "data/Connection.h"
#include "receiving/ReceivingText.h"
#include "receiving/StoredReceiving.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane;

class TestPostgresReceiving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void checkGivesTheHandWorkedFigures();
    void programChecksOnTheServer();

private:
    std::unique_ptr<test::PostgresServer> m_server;
    data::DatabaseOptions m_options;
};

void TestPostgresReceiving::initTestCase()
{
    m_server = std::make_unique<test::PostgresServer>();
    QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
    QVERIFY(m_server->createDatabase("receiving"));
    m_options.driver = QStringLiteral("QPSQL");
    m_options.path = QStringLiteral("receiving");
    m_options.host = QStringLiteral("127.0.0.1");
    m_options.port = m_server->port();
    m_options.user = m_server->user();
    QCOMPARE(data::openConnection(m_options, QStringLiteral("核对")), QString());
    const QString error = test::fillReceivingFixture(QSqlDatabase::database(QStringLiteral("核对"), false));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestPostgresReceiving::cleanupTestCase()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        data::closeConnection(name);
    m_server.reset();
}

void TestPostgresReceiving::checkGivesTheHandWorkedFigures()
{
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("核对"), false);
    receiving::LoadFailure failure = receiving::LoadFailure::Database;
    QString error;
    const auto check = receiving::loadReceivingCheck(db, test::packingOrder, std::nullopt, &failure, &error);
    QVERIFY2(check, qPrintable(error));
    QCOMPARE(receiving::receivingText(*check, 200.0), test::fixtureCheckText + test::fixtureClaimRow);

    QString packing;
    QCOMPARE(receiving::packingOrderFor(db, test::secondTally, &packing), QString());
    QCOMPARE(packing, test::packingOrder);
    QVERIFY(!receiving::loadReceivingCheck(db, test::firstTally, std::nullopt, &failure, &error));
    QCOMPARE(failure, receiving::LoadFailure::NoDeclaredRows);
}

void TestPostgresReceiving::programChecksOnTheServer()
{
    // The program itself, told by its settings file to use the server.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("tesvane.ini"));
    m_server->writeProgramSettings(config);
    auto run = [&](const QStringList &more, QString *out) {
        const test::ProgramRun program = test::runBuiltProgram(
            QStringLiteral("tesvane"),
            QStringList{"--config", config, "--database", "receiving", "--receiving-check", test::packingOrder} + more);
        *out = program.out;
        if (program.exitCode != 0)
            qWarning("%s", qPrintable(program.err));
        return program.exitCode;
    };
    QString out;
    QCOMPARE(run({"--price", "200"}, &out), 0);
    QCOMPARE(out, test::fixtureCheckText + test::fixtureClaimRow);

    const QString pdf = dir.filePath(QStringLiteral("receiving.pdf"));
    QCOMPARE(run({"--lang", "en", "--output", pdf}, &out), 0);
    const QString text = test::squeezed(test::pdfText(pdf));
    for (const QString &part : {QStringLiteral("林海木业"), QStringLiteral("ReceivingCheck"),
                                QStringLiteral("Total2928-17.6458.3040.6598.628.1871")})
        QVERIFY2(text.contains(part), qPrintable(part + " not in " + text));
}

QTEST_GUILESS_MAIN(TestPostgresReceiving)
#include "tst_postgres_receiving.moc"
