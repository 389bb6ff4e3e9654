// tesvane --serve-yard as a yard office runs it: a process without a
// window, driven by a phone over 127.0.0.1, stopped by SIGTERM.
#include "YardClient.h"

#include <QJsonArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using tesvane::test::YardClient;

class TestServeYard : public QObject
{
    Q_OBJECT

private slots:
    void servesUntilTerminated();
    void refusesAPortInUse();
};

static QString program()
{
    return qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane");
}

static quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

void TestServeYard::servesUntilTerminated()
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("yard.sqlite"));
    const quint16 port = freePort();
    QVERIFY(port != 0);
    QProcess server;
    server.start(program(), {QStringLiteral("--database"), database, QStringLiteral("--config"),
                             dir.filePath(QStringLiteral("settings.ini")), QStringLiteral("--serve-yard"),
                             QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--port"), QString::number(port)});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine() || server.state() != QProcess::Running, 15000);
    const QString line = QString::fromLocal8Bit(server.readLine()).trimmed();
    QVERIFY2(line.startsWith(QStringLiteral("http://127.0.0.1:%1/#pair=").arg(port)), qPrintable(line));

    const QUrl address(line);
    YardClient phone(address.adjusted(QUrl::RemoveFragment));
    QCOMPARE(phone.pair(address.fragment().mid(5)).status, 200);
    const auto tally = phone.post(QStringLiteral("/api/tallies"),
                                  QJsonObject{{QStringLiteral("id"), QStringLiteral("p1")},
                                              {QStringLiteral("customer"), QStringLiteral("林场甲")},
                                              {QStringLiteral("species"), QStringLiteral("樟子松")},
                                              {QStringLiteral("date"), QStringLiteral("2026-12-13")},
                                              {QStringLiteral("handler"), QStringLiteral("场地手机")}});
    QCOMPARE(tally.status, 200);
    const QString order = tally.body.value(QStringLiteral("order")).toString();
    const auto lines = phone.post(
        QStringLiteral("/api/tallies/%1/lines").arg(order),
        QJsonObject{{QStringLiteral("lines"),
                     QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("l1")},
                                            {QStringLiteral("length"), QStringLiteral("4")},
                                            {QStringLiteral("diameter"), QStringLiteral("10")},
                                            {QStringLiteral("pieces"), 5}}}}});
    QCOMPARE(lines.status, 200);
    // The log rule's worked example: 5 × 0.0452.
    QCOMPARE(lines.body.value(QStringLiteral("totals")).toObject().value(QStringLiteral("volume")).toString(),
             QStringLiteral("0.2260"));
    // The used code is replaced, and the new address printed.
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 5000);
    const QString next = QString::fromLocal8Bit(server.readLine()).trimmed();
    QVERIFY(next.startsWith(QStringLiteral("http://")) && next != line);

    server.terminate(); // SIGTERM
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT count(*), sum([根]) FROM [详单表]")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        QCOMPARE(query.value(1).toInt(), 5);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

void TestServeYard::refusesAPortInUse()
{
    QTemporaryDir dir;
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QProcess server;
    server.start(program(), {QStringLiteral("--database"), dir.filePath(QStringLiteral("yard.sqlite")),
                             QStringLiteral("--config"), dir.filePath(QStringLiteral("settings.ini")),
                             QStringLiteral("--serve-yard"), QStringLiteral("--listen"),
                             QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                             QString::number(taken.serverPort())});
    QVERIFY(server.waitForFinished(15000));
    QCOMPARE(server.exitCode(), 1);
    QVERIFY(server.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromLocal8Bit(server.readAllStandardError()).contains(QString::number(taken.serverPort())));
}

QTEST_GUILESS_MAIN(TestServeYard)
#include "test_serve_yard.moc"
