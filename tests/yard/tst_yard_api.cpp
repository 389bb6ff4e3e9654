// The yard server's API on 127.0.0.1 against a real SQLite file, driven as
// a phone drives it.
#include "TestSupport.h"
#include "YardClient.h"
#include "yard/YardServer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

using namespace tesvane;
using test::YardAnswer;
using test::YardClient;

class TestYardApi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pairsOnceWithTheCode();
    void codeRunsOutAfterTenMinutes();
    void refusesWithoutValidToken_data();
    void refusesWithoutValidToken();
    void revokedPhoneIsRefusedAtOnce();
    void slowsDownGuessing();
    void tallyAndLinesAsAtTheDesk();
    void resentIdsAreNotStoredTwice();
    void badLineWritesNothing_data();
    void badLineWritesNothing();
    void malformedBodiesAreRefused_data();
    void malformedBodiesAreRefused();
    void checksOnlyAnImportedOrder();
    void deletesALine();
    void servesThePageWithItsPolicy();
    void refusesLargeBodies();

private:
    QString code() const;
    QString startTally(YardClient &client, const QString &id = QStringLiteral("t1"));
    qint64 count(const QString &table);

    std::unique_ptr<test::TempDatabase> m_database;
    std::unique_ptr<yard::YardServer> m_server;
    QUrl m_base;
};

void TestYardApi::init()
{
    m_database = std::make_unique<test::TempDatabase>(QStringLiteral("yard.test"));
    QVERIFY2(m_database->isOpen(), qPrintable(m_database->error()));
    m_server = std::make_unique<yard::YardServer>(m_database->db());
    QString error;
    const quint16 port = m_server->start(QHostAddress::LocalHost, 0, &error);
    QVERIFY2(port != 0, qPrintable(error));
    m_base = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

void TestYardApi::cleanup()
{
    m_server.reset();
    m_database.reset();
}

QString TestYardApi::code() const
{
    const QString fragment = m_server->pairingAddress().fragment();
    return fragment.startsWith(QStringLiteral("pair=")) ? fragment.mid(5) : QString();
}

QString TestYardApi::startTally(YardClient &client, const QString &id)
{
    const YardAnswer answer = client.post(
        QStringLiteral("/api/tallies"),
        QJsonObject{{QStringLiteral("id"), id},
                    {QStringLiteral("customer"), QStringLiteral("林场甲")},
                    {QStringLiteral("species"), QStringLiteral("樟子松")},
                    {QStringLiteral("date"), QStringLiteral("2026-12-13")},
                    {QStringLiteral("handler"), QStringLiteral("场地1号手机")}});
    return answer.status == 200 ? answer.body.value(QStringLiteral("order")).toString() : QString();
}

qint64 TestYardApi::count(const QString &table)
{
    return m_database->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLongLong();
}

static QJsonObject line(const QString &id, const QJsonValue &length, const QJsonValue &diameter,
                        const QJsonValue &pieces, const QString &bundle = {})
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("length"), length},
                       {QStringLiteral("diameter"), diameter},
                       {QStringLiteral("pieces"), pieces}};
    if (!bundle.isEmpty())
        object.insert(QStringLiteral("bundle"), bundle);
    return object;
}

static QJsonObject lines(const QList<QJsonObject> &list)
{
    QJsonArray array;
    for (const QJsonObject &item : list)
        array.append(item);
    return {{QStringLiteral("lines"), array}};
}

void TestYardApi::pairsOnceWithTheCode()
{
    const QUrl address = m_server->pairingAddress();
    QCOMPARE(address.scheme(), QStringLiteral("http"));
    QVERIFY(address.fragment().startsWith(QStringLiteral("pair=")));
    const QString first = code();

    YardClient client(m_base);
    QCOMPARE(client.pair(QStringLiteral("wrong")).status, 403);
    const YardAnswer paired = client.pair(first);
    QCOMPARE(paired.status, 200);
    const QString token = paired.body.value(QStringLiteral("token")).toString();
    // At least 128 bits: 22 characters of Base64.
    QVERIFY(token.size() >= 22);

    // The database keeps the name and a hash, never the token.
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [名称] FROM [场地手机表]")).toString(),
             QStringLiteral("场地1号手机"));
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT count(*) FROM [场地手机表] WHERE [令牌摘要] = ?"),
                                {token}).toInt(), 0);

    // The code is used up; a new one takes its place.
    YardClient second(m_base);
    QCOMPARE(second.pair(first).status, 403);
    QVERIFY(code() != first);
    QCOMPARE(second.pair(code()).status, 200);
    QCOMPARE(count(QStringLiteral("场地手机表")), 2);
}

void TestYardApi::codeRunsOutAfterTenMinutes()
{
    const QDateTime start(QDate(2026, 12, 13), QTime(8, 0), Qt::UTC);
    yard::PairingCode code(start);
    const QString first = code.current(start);
    QCOMPARE(code.current(start.addSecs(9 * 60 + 59)), first);
    QVERIFY(!code.take(first, start.addSecs(10 * 60)));
    const QString second = code.current(start.addSecs(10 * 60));
    QVERIFY(second != first);
    QVERIFY(code.take(second, start.addSecs(19 * 60)));
    QVERIFY(!code.take(second, start.addSecs(19 * 60)));
}

void TestYardApi::refusesWithoutValidToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("no token") << QString();
    QTest::newRow("made-up token") << QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
}

void TestYardApi::refusesWithoutValidToken()
{
    QFETCH(QString, token);
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    QVERIFY(!order.isEmpty());

    YardClient stranger(m_base);
    stranger.setToken(token);
    QCOMPARE(stranger.post(QStringLiteral("/api/tallies/%1/lines").arg(order),
                           lines({line(QStringLiteral("a"), QStringLiteral("4"), QStringLiteral("20"), 1)}))
                 .status,
             401);
    QCOMPARE(stranger.get(QStringLiteral("/api/tallies/%1").arg(order)).status, 401);
    QCOMPARE(count(QStringLiteral("详单表")), 0);
    QCOMPARE(count(QStringLiteral("码单表")), 1);
}

void TestYardApi::revokedPhoneIsRefusedAtOnce()
{
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    const QString path = QStringLiteral("/api/tallies/%1/lines").arg(order);
    QCOMPARE(phone.post(path, lines({line(QStringLiteral("a"), QStringLiteral("4"), QStringLiteral("20"), 1)})).status, 200);

    // Revoked through another connection, as the window does.
    QSqlDatabase window = m_database->openAnother(QStringLiteral("yard.window"));
    QString error;
    QVERIFY2(data::YardDeviceTable(window).revoke(
                 m_database->scalar(QStringLiteral("SELECT [编号] FROM [场地手机表]")).toLongLong(), &error),
             qPrintable(error));

    const YardAnswer refused =
        phone.post(path, lines({line(QStringLiteral("b"), QStringLiteral("4"), QStringLiteral("20"), 1)}));
    QCOMPARE(refused.status, 401);
    QVERIFY(!refused.body.value(QStringLiteral("error")).toString().isEmpty());
    QCOMPARE(count(QStringLiteral("详单表")), 1);
}

void TestYardApi::slowsDownGuessing()
{
    YardClient guesser(m_base);
    QList<int> statuses;
    for (int i = 0; i < 6; ++i)
        statuses << guesser.pair(QStringLiteral("guess%1").arg(i)).status;
    // A few wrong codes, then refused without being looked at, even the
    // right one.
    QCOMPARE(statuses.mid(0, 3), (QList<int>{403, 403, 403}));
    QCOMPARE(statuses.mid(3), (QList<int>{429, 429, 429}));
    QCOMPARE(guesser.pair(code()).status, 429);
    // Once the second has passed, the address may try again.
    QTRY_COMPARE_WITH_TIMEOUT(guesser.pair(code()).status, 200, 3000);
}

void TestYardApi::tallyAndLinesAsAtTheDesk()
{
    // Smart price mode with a common price for 4 m × 20 cm logs only.
    QVERIFY(m_database->exec(QStringLiteral("UPDATE [系统表] SET [启用单价模式] = '真'")));
    QVERIFY(m_database->exec(QStringLiteral("INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], [高（CM）], [单价]) "
                                            "VALUES ('原木', 4, 20, 0, 1200)")));
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    QVERIFY(order.startsWith(QStringLiteral("YM")));
    QCOMPARE(order.size(), 19);

    const YardAnswer answer = phone.post(
        QStringLiteral("/api/tallies/%1/lines").arg(order),
        lines({line(QStringLiteral("a"), QStringLiteral("4"), QStringLiteral("20"), 3, QStringLiteral("NZ101")),
               line(QStringLiteral("b"), QStringLiteral("10"), QStringLiteral("14"), 2)}));
    QCOMPARE(answer.status, 200);
    // The log rule's worked examples: 3 × 0.1602 at 1200 yuan; 2 × 0.3011
    // with no common price.
    const QJsonArray results = answer.body.value(QStringLiteral("lines")).toArray();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].toObject().value(QStringLiteral("volume")).toString(), QStringLiteral("0.4806"));
    QCOMPARE(results[0].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("576.72"));
    QCOMPARE(results[1].toObject().value(QStringLiteral("volume")).toString(), QStringLiteral("0.6022"));
    QCOMPARE(results[1].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("0.00"));
    const QJsonObject totals = answer.body.value(QStringLiteral("totals")).toObject();
    QCOMPARE(totals.value(QStringLiteral("lines")).toInt(), 2);
    QCOMPARE(totals.value(QStringLiteral("pieces")).toInt(), 5);
    QCOMPARE(totals.value(QStringLiteral("volume")).toString(), QStringLiteral("1.0828"));
    QCOMPARE(totals.value(QStringLiteral("value")).toString(), QStringLiteral("576.72"));

    // An ordinary log order: header with its sums, lines with species and
    // bundle.
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [订单类型] || '|' || [客户名称] || '|' || [根数] "
                                               "FROM [码单表] WHERE [检尺码单号] = ?"), {order}).toString(),
             QStringLiteral("原木订单|林场甲|5"));
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [材积] FROM [码单表]")).toDouble(), 1.0828);
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [捆号] FROM [详单表] WHERE [径] = 20")).toString(),
             QStringLiteral("NZ101"));
    QVERIFY(m_database->scalar(QStringLiteral("SELECT [捆号] FROM [详单表] WHERE [径] = 14")).isNull());
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT count(*) FROM [详单表] WHERE [材种] = '樟子松'")).toInt(), 2);

    const YardAnswer read = phone.get(QStringLiteral("/api/tallies/%1").arg(order));
    QCOMPARE(read.status, 200);
    QCOMPARE(read.body.value(QStringLiteral("lines")).toArray().size(), 2);
    QCOMPARE(read.body.value(QStringLiteral("totals")).toObject(), totals);
    QCOMPARE(read.body.value(QStringLiteral("lines")).toArray()[0].toObject().value(QStringLiteral("bundle")).toString(),
             QStringLiteral("NZ101"));
}

void TestYardApi::resentIdsAreNotStoredTwice()
{
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone, QStringLiteral("tally-7"));
    QCOMPARE(startTally(phone, QStringLiteral("tally-7")), order);
    QCOMPARE(count(QStringLiteral("码单表")), 1);

    const QString path = QStringLiteral("/api/tallies/%1/lines").arg(order);
    const QJsonObject body = lines({line(QStringLiteral("x1"), QStringLiteral("4"), QStringLiteral("20"), 3)});
    QCOMPARE(phone.post(path, body).status, 200);
    const YardAnswer again = phone.post(
        path, lines({line(QStringLiteral("x1"), QStringLiteral("4"), QStringLiteral("20"), 3),
                     line(QStringLiteral("x2"), QStringLiteral("4"), QStringLiteral("20"), 1),
                     line(QStringLiteral("x2"), QStringLiteral("4"), QStringLiteral("20"), 1)}));
    QCOMPARE(again.status, 200);
    QCOMPARE(again.body.value(QStringLiteral("lines")).toArray().size(), 3);
    QCOMPARE(again.body.value(QStringLiteral("lines")).toArray()[0].toObject().value(QStringLiteral("volume")).toString(),
             QStringLiteral("0.4806"));
    QCOMPARE(count(QStringLiteral("详单表")), 2);
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [发送行数] FROM [场地手机表]")).toInt(), 2);
}

void TestYardApi::badLineWritesNothing_data()
{
    QTest::addColumn<QJsonValue>("length");
    QTest::addColumn<QJsonValue>("diameter");
    QTest::addColumn<QJsonValue>("pieces");
    QTest::addColumn<QString>("message"); // a part the message must contain

    QTest::newRow("length not a number") << QJsonValue(QStringLiteral("5.x")) << QJsonValue(QStringLiteral("30")) << QJsonValue(1) << QStringLiteral("长度");
    QTest::newRow("diameter empty") << QJsonValue(QStringLiteral("4")) << QJsonValue(QString()) << QJsonValue(1) << QStringLiteral("径级");
    QTest::newRow("length zero") << QJsonValue(QStringLiteral("0")) << QJsonValue(QStringLiteral("30")) << QJsonValue(1) << QStringLiteral("大于 0");
    QTest::newRow("length negative") << QJsonValue(QStringLiteral("-4")) << QJsonValue(QStringLiteral("30")) << QJsonValue(1) << QStringLiteral("大于 0");
    QTest::newRow("diameter negative") << QJsonValue(QStringLiteral("4")) << QJsonValue(-20) << QJsonValue(1) << QStringLiteral("大于 0");
    QTest::newRow("beyond the rule") << QJsonValue(QStringLiteral("6")) << QJsonValue(QStringLiteral("3")) << QJsonValue(1) << QStringLiteral("径级不能小于 4 厘米");
    QTest::newRow("pieces fractional") << QJsonValue(QStringLiteral("4")) << QJsonValue(QStringLiteral("20")) << QJsonValue(1.5) << QStringLiteral("整数");
    QTest::newRow("pieces zero") << QJsonValue(QStringLiteral("4")) << QJsonValue(QStringLiteral("20")) << QJsonValue(0) << QStringLiteral("根数");
    QTest::newRow("pieces a word") << QJsonValue(QStringLiteral("4")) << QJsonValue(QStringLiteral("20")) << QJsonValue(QStringLiteral("三")) << QStringLiteral("根数");
    QTest::newRow("pieces a list") << QJsonValue(QStringLiteral("4")) << QJsonValue(QStringLiteral("20")) << QJsonValue(QJsonArray{1}) << QStringLiteral("根数");
}

void TestYardApi::badLineWritesNothing()
{
    QFETCH(QJsonValue, length);
    QFETCH(QJsonValue, diameter);
    QFETCH(QJsonValue, pieces);
    QFETCH(QString, message);
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    // The good line before the bad one is not stored either.
    const YardAnswer answer = phone.post(
        QStringLiteral("/api/tallies/%1/lines").arg(order),
        lines({line(QStringLiteral("good"), QStringLiteral("4"), QStringLiteral("20"), 1),
               line(QStringLiteral("bad-one"), length, diameter, pieces)}));
    QCOMPARE(answer.status, 422);
    const QString error = answer.body.value(QStringLiteral("error")).toString();
    QVERIFY2(error.contains(QStringLiteral("第 2 行")) && error.contains(QStringLiteral("bad-one")), qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(count(QStringLiteral("详单表")), 0);
    QCOMPARE(count(QStringLiteral("手机详单表")), 0);
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [发送行数] FROM [场地手机表]")).toInt(), 0);
}

void TestYardApi::malformedBodiesAreRefused_data()
{
    QTest::addColumn<QString>("path"); // %1: the order
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("not JSON") << "/api/tallies/%1/lines" << QByteArray("lines=1") << 400;
    QTest::newRow("an array") << "/api/tallies/%1/lines" << QByteArray("[]") << 400;
    QTest::newRow("unknown key") << "/api/tallies/%1/lines" << QByteArray(R"({"lines":[],"drop":1})") << 400;
    QTest::newRow("unknown line key") << "/api/tallies/%1/lines"
                                      << QByteArray(R"({"lines":[{"id":"a","length":"4","diameter":"20","pieces":1,"price":"9"}]})") << 400;
    QTest::newRow("line without id") << "/api/tallies/%1/lines"
                                     << QByteArray(R"({"lines":[{"length":"4","diameter":"20","pieces":1}]})") << 400;
    QTest::newRow("unknown order") << "/api/tallies/YM0/lines"
                                   << QByteArray(R"({"lines":[{"id":"a","length":"4","diameter":"20","pieces":1}]})") << 404;
    QTest::newRow("tally without customer") << "/api/tallies"
                                            << QByteArray(R"({"id":"t9","species":"松","date":"2026-12-13","handler":"甲"})") << 400;
    QTest::newRow("tally with a bad date") << "/api/tallies"
                                           << QByteArray(R"({"id":"t9","customer":"乙","species":"松","date":"2026-13-01","handler":"甲"})") << 422;
}

void TestYardApi::malformedBodiesAreRefused()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    const YardAnswer answer = phone.post(path.contains(QLatin1String("%1")) ? path.arg(order) : path, body);
    QCOMPARE(answer.status, status);
    QVERIFY(!answer.body.value(QStringLiteral("error")).toString().isEmpty());
    QCOMPARE(count(QStringLiteral("详单表")), 0);
    QCOMPARE(count(QStringLiteral("码单表")), 1);
}

void TestYardApi::checksOnlyAnImportedOrder()
{
    QVERIFY(m_database->addOrder(QStringLiteral("原木订单"), QStringLiteral("YM20261201000000000"), QStringLiteral("供货商")));
    QVERIFY(m_database->exec(QStringLiteral("INSERT INTO [来货码单表] ([订单编号], [行号], [长], [径], [根]) "
                                            "VALUES ('YM20261201000000000', 1, 4, 20, 3)")));
    QVERIFY(m_database->addOrder(QStringLiteral("原木订单"), QStringLiteral("YM20261202000000000"), QStringLiteral("客户")));
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    QJsonObject tally{{QStringLiteral("id"), QStringLiteral("c1")},
                      {QStringLiteral("customer"), QStringLiteral("供货商")},
                      {QStringLiteral("species"), QStringLiteral("樟子松")},
                      {QStringLiteral("date"), QStringLiteral("2026-12-13")},
                      {QStringLiteral("handler"), QStringLiteral("甲")},
                      {QStringLiteral("checks"), QStringLiteral("YM20261202000000000")}};
    QCOMPARE(phone.post(QStringLiteral("/api/tallies"), tally).status, 422);
    QCOMPARE(count(QStringLiteral("码单表")), 2);
    QCOMPARE(count(QStringLiteral("来货核对表")), 0);

    tally[QStringLiteral("checks")] = QStringLiteral("YM20261201000000000");
    const YardAnswer answer = phone.post(QStringLiteral("/api/tallies"), tally);
    QCOMPARE(answer.status, 200);
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [来货订单编号] FROM [来货核对表] WHERE [订单编号] = ?"),
                                {answer.body.value(QStringLiteral("order")).toString()}).toString(),
             QStringLiteral("YM20261201000000000"));
}

void TestYardApi::deletesALine()
{
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    const QString path = QStringLiteral("/api/tallies/%1/lines").arg(order);
    QCOMPARE(phone.post(path, lines({line(QStringLiteral("a/1"), QStringLiteral("4"), QStringLiteral("20"), 3),
                                     line(QStringLiteral("b"), QStringLiteral("10"), QStringLiteral("14"), 2)})).status,
             200);
    const YardAnswer deleted = phone.remove(path + QStringLiteral("/a%2F1"));
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.body.value(QStringLiteral("totals")).toObject().value(QStringLiteral("volume")).toString(),
             QStringLiteral("0.6022"));
    QCOMPARE(count(QStringLiteral("详单表")), 1);
    QCOMPARE(m_database->scalar(QStringLiteral("SELECT [根数] FROM [码单表]")).toInt(), 2);
    // A late resend of the deleted line does not bring it back.
    const YardAnswer resent = phone.post(path, lines({line(QStringLiteral("a/1"), QStringLiteral("4"), QStringLiteral("20"), 3)}));
    QCOMPARE(resent.status, 200);
    QVERIFY(resent.body.value(QStringLiteral("lines")).toArray()[0].toObject().value(QStringLiteral("deleted")).toBool());
    QCOMPARE(count(QStringLiteral("详单表")), 1);
    QCOMPARE(phone.remove(path + QStringLiteral("/never-sent")).status, 404);
}

void TestYardApi::servesThePageWithItsPolicy()
{
    YardClient browser(m_base);
    const struct
    {
        const char *path;
        const char *type;
    } files[] = {{"/", "text/html"}, {"/app.js", "text/javascript"}, {"/style.css", "text/css"}};
    for (const auto &file : files) {
        const YardAnswer answer = browser.get(QString::fromLatin1(file.path));
        QCOMPARE(answer.status, 200);
        QVERIFY2(answer.contentType.startsWith(file.type), answer.contentType.constData());
        QVERIFY(!answer.raw.isEmpty());
        QVERIFY(answer.securityPolicy.contains("default-src 'self'"));
    }
    const YardAnswer refused = browser.get(QStringLiteral("/api/tallies/x"));
    QCOMPARE(refused.status, 401);
    QVERIFY(refused.securityPolicy.contains("default-src 'self'"));
    QCOMPARE(browser.get(QStringLiteral("/nothing-here")).status, 404);
}

void TestYardApi::refusesLargeBodies()
{
    YardClient phone(m_base);
    QCOMPARE(phone.pair(code()).status, 200);
    const QString order = startTally(phone);
    // Just over the limit: refused with its status.
    QByteArray padded = R"({"lines":[{"id":")" + QByteArray(65 * 1024, 'x') + R"(","length":"4","diameter":"20","pieces":1}]})";
    QCOMPARE(phone.post(QStringLiteral("/api/tallies/%1/lines").arg(order), padded).status, 413);

    // Far over it: the connection is cut long before the body is read.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_base.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("POST /api/pair HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n");
    const QByteArray chunk(64 * 1024, 'y');
    qint64 sent = 0;
    while (socket.state() == QAbstractSocket::ConnectedState && sent < 100000000) {
        sent += socket.write(chunk);
        socket.waitForBytesWritten(1000);
        QCoreApplication::processEvents();
    }
    QVERIFY2(sent < 10 * 1024 * 1024, qPrintable(QString::number(sent)));
    QCOMPARE(count(QStringLiteral("详单表")), 0);
    // The server goes on answering.
    QCOMPARE(phone.get(QStringLiteral("/api/tallies/%1").arg(order)).status, 200);
}

QTEST_GUILESS_MAIN(TestYardApi)
#include "tst_yard_api.moc"
