#include "ImportFixtures.h"
#include "PostgresServer.h"
#include "app/OrderDeletion.h"
#include "compare/StoredComparison.h"
#include "data/Connection.h"
#include "data/PackingRowTable.h"
#include "data/Sql.h"
#include "import/ImportSave.h"
#include "import/PackingList.h"

#include <QSqlQuery>
#include <QTest>

using namespace tesvane;

// The packing rows' table on the server option: made by the layout
// upgrade, written with the order, compared, and deleted with it.
class TestImportPostgres : public QObject
{
    Q_OBJECT
private slots:
    void importedOrderIsStoredAndDeletedWhole();
};

void TestImportPostgres::importedOrderIsStoredAndDeletedWhole()
{
    test::PostgresServer server;
    QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
    QVERIFY(server.createDatabase("tally"));
    data::DatabaseOptions options;
    options.driver = QStringLiteral("QPSQL");
    options.path = QStringLiteral("tally");
    options.host = QStringLiteral("127.0.0.1");
    options.port = server.port();
    options.user = server.user();
    QCOMPARE(data::openConnection(options, "import"), QString());
    {
        QSqlDatabase db = QSqlDatabase::database("import");
        const import::PackingList list =
            import::readPackingList(test::importFixture("packing-zh.xls"), {});
        QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
        QString error;
        const auto price = import::priceSource(db, QStringLiteral("100"), &error);
        QVERIFY2(price, qPrintable(error));
        const auto grouping = import::groupRows(list.rows, {}, *price);
        const auto saved = import::saveImportedOrder(
            db, {"东港木业", "李四", {}, QDate(2026, 12, 13), "JAS", std::nullopt}, "packing-zh.xls",
            list.rows, grouping);
        QVERIFY2(saved.ok, qPrintable(saved.error));

        QSqlQuery query(db);
        QVERIFY(query.exec(data::sql(db, "SELECT [根数], [材积], [价值] FROM [码单表]")) && query.next());
        QCOMPARE(query.value(0).toInt(), 7);
        QCOMPARE(query.value(1).toDouble(), 2.2884);
        QCOMPARE(query.value(2).toDouble(), 228.84);

        QList<data::DeclaredLine> declared;
        QCOMPARE(data::PackingRowTable(db).declaredByLine(saved.number, &declared), QString());
        QCOMPARE(declared.size(), 3);
        QCOMPARE(declared.at(0).species, QStringLiteral("樟子松"));
        QCOMPARE(declared.at(0).declared, 0.45);
        QCOMPARE(declared.at(2).species, QStringLiteral("落叶松"));
        QCOMPARE(declared.at(2).supplierScale, QStringLiteral("JAS"));

        // The sizes as the list gave them, one row per line and size, as the
        // editor reads them when the order opens.
        QStringList given;
        QCOMPARE(data::PackingRowTable(db).givenSizesByLine(saved.number, [&given](const data::GivenSizeRow &row) {
            given << QStringLiteral("%1|%2|%3|%4 %5|%6 %7")
                         .arg(row.species)
                         .arg(row.length)
                         .arg(row.diameter)
                         .arg(row.givenLength)
                         .arg(row.givenLengthUnit)
                         .arg(row.givenDiameter)
                         .arg(row.givenDiameterUnit);
        }), QString());
        given.sort();
        QCOMPARE(given, QStringList({"樟子松|4|20|4 m|20 cm", "樟子松|6|30|6 m|30 cm", "落叶松|4|20|4 m|20 cm"}));

        // The comparison's declared column, read on the server: 0.3 + 0.15 +
        // 1.5 + 0.14 m³ as the packing list declares them.
        compare::LoadFailure failure = compare::LoadFailure::None;
        const auto comparison = compare::loadComparison(db, saved.number, {}, &failure, &error);
        QVERIFY2(comparison, qPrintable(error));
        QCOMPARE(comparison->columns.at(1).title, QStringLiteral("来货材积（JAS）"));
        QCOMPARE(comparison->columns.at(1).totalText(), QStringLiteral("2.0900"));

        QCOMPARE(app::deleteOrder(db, saved.number), QString());
        QVERIFY(query.exec(data::sql(db, "SELECT count(*) FROM [来货码单表]")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
    data::closeConnection("import");
}

QTEST_GUILESS_MAIN(TestImportPostgres)
#include "tst_import_postgres.moc"
