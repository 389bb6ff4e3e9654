// The yard server on the PostgreSQL option: the layout step, pairing, a
// tally with lines, a resend and a refused line, on a real server.
#include "PostgresServer.h"
#include "YardClient.h"
#include "data/Connection.h"
#include "yard/YardServer.h"

#include <QJsonArray>
#include <QSqlQuery>
#include <QtTest>

using namespace tesvane;

class TestYardPostgres : public QObject
{
    Q_OBJECT

private slots:
    void phonesTallyIntoTheServerDatabase();
};

static int scalar(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

void TestYardPostgres::phonesTallyIntoTheServerDatabase()
{
    test::PostgresServer postgres;
    QVERIFY2(postgres.error().isEmpty(), qPrintable(postgres.error()));
    QVERIFY(postgres.createDatabase(QStringLiteral("yard")));
    data::DatabaseOptions options;
    options.driver = QStringLiteral("QPSQL");
    options.path = QStringLiteral("yard");
    options.host = QStringLiteral("127.0.0.1");
    options.port = postgres.port();
    options.user = postgres.user();
    QCOMPARE(data::openConnection(options, QStringLiteral("yard.pg")), QString());
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("yard.pg"));
        yard::YardServer server(db);
        QString error;
        const quint16 port = server.start(QHostAddress::LocalHost, 0, &error);
        QVERIFY2(port != 0, qPrintable(error));
        test::YardClient phone(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QCOMPARE(phone.pair(server.pairingAddress().fragment().mid(5)).status, 200);

        const QJsonObject tally{{QStringLiteral("id"), QStringLiteral("pg-1")},
                                {QStringLiteral("customer"), QStringLiteral("林场甲")},
                                {QStringLiteral("species"), QStringLiteral("樟子松")},
                                {QStringLiteral("date"), QStringLiteral("2026-12-13")},
                                {QStringLiteral("handler"), QStringLiteral("场地手机")}};
        const QString order = phone.post(QStringLiteral("/api/tallies"), tally).body.value(QStringLiteral("order")).toString();
        QVERIFY(!order.isEmpty());
        QCOMPARE(phone.post(QStringLiteral("/api/tallies"), tally).body.value(QStringLiteral("order")).toString(), order);

        const auto lineObject = [](const char *id, const char *length, const char *diameter, int pieces) {
            return QJsonObject{{QStringLiteral("id"), QLatin1String(id)},
                               {QStringLiteral("length"), QLatin1String(length)},
                               {QStringLiteral("diameter"), QLatin1String(diameter)},
                               {QStringLiteral("pieces"), pieces},
                               {QStringLiteral("bundle"), QStringLiteral("NZ7")}};
        };
        const QString path = QStringLiteral("/api/tallies/%1/lines").arg(order);
        QCOMPARE(phone.post(path, QJsonObject{{QStringLiteral("lines"), QJsonArray{lineObject("a", "4", "20", 3)}}}).status, 200);
        const auto answer = phone.post(path, QJsonObject{{QStringLiteral("lines"),
                                                          QJsonArray{lineObject("a", "4", "20", 3), lineObject("b", "10", "14", 2)}}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body.value(QStringLiteral("totals")).toObject().value(QStringLiteral("volume")).toString(),
                 QStringLiteral("1.0828"));
        QCOMPARE(phone.post(path, QJsonObject{{QStringLiteral("lines"), QJsonArray{lineObject("c", "6", "3", 1)}}}).status, 422);

        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM \"详单表\" WHERE \"捆号\" = 'NZ7'")), 2);
        QCOMPARE(scalar(db, QStringLiteral("SELECT \"根数\" FROM \"码单表\"")), 5);
        QCOMPARE(scalar(db, QStringLiteral("SELECT \"发送行数\" FROM \"场地手机表\"")), 2);
        QCOMPARE(phone.remove(path + QStringLiteral("/b")).status, 200);
        QCOMPARE(scalar(db, QStringLiteral("SELECT \"根数\" FROM \"码单表\"")), 3);
    }
    data::closeConnection(QStringLiteral("yard.pg"));
}

QTEST_GUILESS_MAIN(TestYardPostgres)
#include "tst_yard_postgres.moc"
