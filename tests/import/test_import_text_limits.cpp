// On the server option a text longer than its column fails the whole save
// at its end; the import names such rows before anything is written.
#include "ImportFixtures.h"
#include "PostgresServer.h"
#include "TestSupport.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "import/ImportSave.h"
#include "import/PackingList.h"
#include "import/TextLimits.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tesvane;

class ImportTextLimitsTest : public QObject
{
    Q_OBJECT
private slots:
    void longTextsAreRowProblemsOnTheServer();
};

void ImportTextLimitsTest::longTextsAreRowProblemsOnTheServer()
{
    // Row 3's species is 51 characters, row 4's bundle too; 50 still fit.
    const QString fifty(50, QChar(u'松'));
    const QString fiftyOne(51, QChar(u'松'));
    QTemporaryDir dir;
    const QString path = dir.filePath("long.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("捆号,材种,长度,径级,根数\nB1,%1,4,20,2\nB2,%2,6,30,1\n%2,红松,4,20,1\n")
                   .arg(fifty, fiftyOne)
                   .toUtf8());
    file.close();

    test::PostgresServer server;
    QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
    QVERIFY(server.createDatabase("tally"));
    data::DatabaseOptions options;
    options.driver = QStringLiteral("QPSQL");
    options.path = QStringLiteral("tally");
    options.host = QStringLiteral("127.0.0.1");
    options.port = server.port();
    options.user = server.user();
    QCOMPARE(data::openConnection(options, "limits"), QString());
    {
        QSqlDatabase db = QSqlDatabase::database("limits");
        import::PackingList list = import::readPackingList(path, {});
        QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
        import::refuseLongRowTexts(db, &list);
        QCOMPARE(list.problems,
                 QStringList({QStringLiteral("第 3 行（列 B）：材种“%1…”有 51 个字，数据库中最多存 50 个字")
                                  .arg(fiftyOne.left(20)),
                              QStringLiteral("第 4 行（列 A）：捆号“%1…”有 51 个字，数据库中最多存 50 个字")
                                  .arg(fiftyOne.left(20))}));
        QCOMPARE(list.badRows, QList<int>({3, 4}));
        QCOMPARE(list.rows.size(), 1);

        // What is left saves; the 50 characters are stored whole.
        QString error;
        const auto price = import::priceSource(db, QStringLiteral("0"), &error);
        QVERIFY2(price, qPrintable(error));
        import::ImportHeader header{"东港木业", "李四", {}, QDate(2026, 12, 13), "JAS", std::nullopt};
        const auto grouping = import::groupRows(list.rows, {}, *price);
        QCOMPARE(import::longHeaderTexts(db, header, grouping.species), QString());
        const auto saved = import::saveImportedOrder(db, header, path, list.rows, grouping);
        QVERIFY2(saved.ok, qPrintable(saved.error));

        header.handler = QString(256, QChar(u'李'));
        QVERIFY(import::longHeaderTexts(db, header, grouping.species)
                    .startsWith(QStringLiteral("经手人“")));
    }
    data::closeConnection("limits");

    // SQLite keeps any text: nothing is refused there.
    test::TempDatabase sqlite;
    QVERIFY2(sqlite.isOpen(), qPrintable(sqlite.error()));
    import::PackingList list = import::readPackingList(path, {});
    import::refuseLongRowTexts(sqlite.db(), &list);
    QCOMPARE(list.rows.size(), 3);
}

QTEST_MAIN(ImportTextLimitsTest)
#include "test_import_text_limits.moc"
