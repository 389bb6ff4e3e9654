// The supplier's sizes beside the check sizes once an imported order is
// saved: on the 长 and 径 cells of the order opened in the editor, and in
// the comparison's line grid; nothing where the list gave the check size.
#include "AppWindowFixture.h"
#include "ImportFixtures.h"
#include "compare/StoredComparison.h"
#include "compare/window/ScaleCompareWindow.h"
#include "editor/LineColumns.h"
#include "editor/LineSetModel.h"
#include "import/ImportSave.h"
#include "import/PackingList.h"
#include "import/TallyGrouping.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace tesvane;

class TestGivenSizesShown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theEditorShowsTheSuppliersSizes_data();
    void theEditorShowsTheSuppliersSizes();
    void theComparisonShowsTheSuppliersSizes();
    void ordersStoredWithoutGivenSizesShowNone();

private:
    // Imports a fixture list as the import does and returns the order's number.
    QString importList(const QString &file);
    // Per line of the order opened in the editor: 长|径|tooltip of 长|tooltip of 径.
    QStringList editorLines(const QString &number);
    test::AppWindowFixture f;
};

void TestGivenSizesShown::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
}

void TestGivenSizesShown::cleanup()
{
    f.close();
}

QString TestGivenSizesShown::importList(const QString &file)
{
    const QString path = test::importFixture(file);
    const import::PackingList list = import::readPackingList(path, {});
    if (!list.ok())
        return {};
    QString error;
    const auto price = import::priceSource(f.db().db(), QStringLiteral("0"), &error);
    if (!price)
        return {};
    const auto grouping = import::groupRows(list.rows, QStringLiteral("花旗松"), *price);
    const auto saved = import::saveImportedOrder(
        f.db().db(), {"甲", "乙", {}, QDate(2026, 12, 13), "doyle", std::nullopt}, path, list.rows, grouping);
    return saved.ok ? saved.number : QString();
}

QStringList TestGivenSizesShown::editorLines(const QString &number)
{
    QStringList lines;
    test::ModalScript script({test::closeAfter<editor::TForm3>([&](editor::TForm3 *editorWindow) {
        const editor::LineSetModel *model = editorWindow->lineSet();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex length = model->index(row, editor::ColLength);
            const QModelIndex diameter = model->index(row, editor::ColDiameter);
            lines << QStringList{length.data().toString(), diameter.data().toString(),
                                 length.data(Qt::ToolTipRole).toString(),
                                 diameter.data(Qt::ToolTipRole).toString()}
                         .join(u'|');
        }
    })});
    f.commands()->openOrder(number);
    if (!script.finished())
        lines << QStringLiteral("the editor did not show: ") + script.failure();
    return lines;
}

void TestGivenSizesShown::theEditorShowsTheSuppliersSizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    // 12 ft is 3.6576 m, 16 ft 4.8768 m: lengths go down to 3.6 and 4.8 m;
    // 10 in is 25.4 cm, 11.9 in 30.226 cm and 12 in 30.48 cm. Two rows of
    // 16 ft × 12 in show once; a line's sizes show smallest first.
    QTest::newRow("feet and inches")
        << "packing-feet.csv"
        << QStringList{"3.6|26|来货尺寸：12 英尺 × 10 英寸|来货尺寸：12 英尺 × 10 英寸",
                       "4.8|30|来货尺寸：16 英尺 × 11.9 英寸；16 英尺 × 12 英寸|"
                       "来货尺寸：16 英尺 × 11.9 英寸；16 英尺 × 12 英寸"};
    // Metres and centimetres that are check sizes already: nothing beside.
    QTest::newRow("metric check sizes") << "packing-utf8.csv"
                                        << QStringList{"4|20||", "6|30||", "4|20||"};
}

void TestGivenSizesShown::theEditorShowsTheSuppliersSizes()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    const QString number = importList(file);
    QVERIFY(!number.isEmpty());
    QVERIFY(f.makeWindows());
    QCOMPARE(editorLines(number), lines);
}

void TestGivenSizesShown::theComparisonShowsTheSuppliersSizes()
{
    const QString feet = importList("packing-feet.csv");
    const QString metric = importList("packing-utf8.csv");
    QVERIFY(!feet.isEmpty() && !metric.isEmpty());
    const auto open = [&](const QString &number) {
        compare::LoadFailure failure = compare::LoadFailure::None;
        QString error;
        auto comparison = compare::loadComparison(f.db().db(), number, {}, &failure, &error);
        if (!comparison)
            qWarning("%s", qPrintable(error));
        return std::make_unique<compare::ScaleCompareWindow>(comparison.value_or(compare::ScaleComparison()));
    };
    const auto feetWindow = open(feet);
    const QAbstractItemModel *grid = feetWindow->grdLines->model();
    QCOMPARE(grid->headerData(3, Qt::Horizontal).toString(), QStringLiteral("来货尺寸"));
    QCOMPARE(feetWindow->firstComparedColumn(), 4);
    QStringList sizes;
    for (const QString &row : test::modelRows(grid))
        sizes << row.section(u'|', 0, 3);
    QCOMPARE(sizes, QStringList({"3.6|26|3|12 英尺 × 10 英寸",
                                 "4.8|30|4|16 英尺 × 11.9 英寸；16 英尺 × 12 英寸"}));
    // The compared columns follow: the stored national-rule volumes.
    QCOMPARE(grid->headerData(4, Qt::Horizontal).toString().left(4), QStringLiteral("国标材积"));

    // A list of check sizes has no such column.
    const auto metricWindow = open(metric);
    QCOMPARE(metricWindow->firstComparedColumn(), 3);
    for (int column = 0; column < metricWindow->grdLines->model()->columnCount(); ++column)
        QVERIFY(metricWindow->grdLines->model()->headerData(column, Qt::Horizontal) != "来货尺寸");
}

void TestGivenSizesShown::ordersStoredWithoutGivenSizesShowNone()
{
    // Rows stored before the sizes as given were kept: null given columns.
    const QString number = importList("packing-feet.csv");
    QVERIFY(!number.isEmpty());
    QVERIFY(f.db().exec("UPDATE [来货码单表] SET [来货长] = NULL, [来货长单位] = NULL, "
                        "[来货径] = NULL, [来货径单位] = NULL"));
    QVERIFY(f.makeWindows());
    QCOMPARE(editorLines(number), QStringList({"3.6|26||", "4.8|30||"}));
}

QTEST_MAIN(TestGivenSizesShown)
#include "test_given_sizes_shown.moc"
