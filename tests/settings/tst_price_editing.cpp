// The price group's workflow without its widgets, on a real SQLite file: the
// texts a loaded entry shows, refused texts, and what a log entry keeps.
#include "PriceRows.h"
#include "TestSupport.h"
#include "settings/PriceEditing.h"
#include "settings/PriceListModel.h"

#include <QtTest>

using namespace tesvane;
using namespace tesvane::settings;

namespace {

struct Editing
{
    test::TempDatabase database{data::connections::settingsWindow};
    PriceListModel model;
    PriceEditing editing{database.db(), model};

    bool addPrice(const QString &kind, const QVariant &len, const QVariant &width,
                  const QVariant &height, const QVariant &unitPrice)
    {
        return database.exec(QStringLiteral("INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], "
                                            "[高（CM）], [单价]) VALUES (?, ?, ?, ?, ?)"),
                             {kind, len, width, height, unitPrice});
    }
};

PriceTexts textsOf(const PriceBoxTexts &boxes)
{
    return {boxes.length, boxes.width, boxes.height, boxes.price};
}

} // namespace

class PriceEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void loadedEntriesShowOneDecimal_data();
    void loadedEntriesShowOneDecimal();
    void badNumberTextIsRefused_data();
    void badNumberTextIsRefused();
    void logModifyKeepsTheLoadedHeight_data();
    void logModifyKeepsTheLoadedHeight();
};

void PriceEditingTest::loadedEntriesShowOneDecimal_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("lengthText");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("savedRow");
    QTest::newRow("8.35 as 8.4") << 4.0 << 8.35 << "4" << "8.4" << "锯材|4|20|5|8.4";
    QTest::newRow("0.5 as .5") << 0.5 << 100.0 << ".5" << "100" << "锯材|0.5|20|5|100";
    QTest::newRow("2.25 as 2.3") << 2.25 << 1200.04 << "2.3" << "1200" << "锯材|2.3|20|5|1200";
}

// A loaded entry shows one decimal; saving it unchanged stores what it shows.
void PriceEditingTest::loadedEntriesShowOneDecimal()
{
    QFETCH(double, length);
    QFETCH(double, price);
    QFETCH(QString, lengthText);
    QFETCH(QString, priceText);
    QFETCH(QString, savedRow);
    Editing e;
    QVERIFY(e.database.isOpen());
    QVERIFY(e.addPrice(QStringLiteral("锯材"), length, 20, 5, price));
    QCOMPARE(e.editing.showView(PriceKind::Sawn).currentRow, std::optional<int>(0));
    const PriceStep loaded = e.editing.loadEntry(0);
    QVERIFY(loaded.boxes);
    QCOMPARE(loaded.boxes->length, lengthText);
    QCOMPARE(loaded.boxes->price, priceText);
    QVERIFY(e.editing.inModifyMode());

    const PriceStep saved = e.editing.save(textsOf(*loaded.boxes));
    QCOMPARE(saved.notice, PriceNotice::None);
    QCOMPARE(saved.panelText, PriceEditing::modifiedText);
    QCOMPARE(test::priceRows(e.database.db()), QStringList{savedRow});
    QVERIFY(!e.editing.inModifyMode());
}

void PriceEditingTest::badNumberTextIsRefused_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("add") << false;
    QTest::newRow("modify") << true;
}

// Two points in a row pass the length's keyboard filter: the text is
// refused, named in the warning, marked, and nothing is written.
void PriceEditingTest::badNumberTextIsRefused()
{
    QFETCH(bool, modify);
    Editing e;
    QVERIFY(e.database.isOpen());
    QVERIFY(e.addPrice(QStringLiteral("锯材"), 4, 20, 5, 1200));
    e.editing.showView(PriceKind::Sawn);
    PriceTexts typed{QString(), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("7")};
    if (modify)
        typed = textsOf(*e.editing.loadEntry(0).boxes);
    typed.length = QStringLiteral("1..2");
    const QStringList before = test::priceRows(e.database.db());

    const PriceStep step = e.editing.save(typed);
    QCOMPARE(step.notice, PriceNotice::Warning);
    QVERIFY2(step.noticeText.contains(QStringLiteral("1..2")), qPrintable(step.noticeText));
    QCOMPARE(step.refused, std::optional<PriceField>(PriceField::Length));
    QCOMPARE(step.focus, std::optional<PriceField>(PriceField::Length));
    QVERIFY(step.panelText.isEmpty());
    QCOMPARE(test::priceRows(e.database.db()), before);
    QCOMPARE(e.editing.inModifyMode(), modify);
}

void PriceEditingTest::logModifyKeepsTheLoadedHeight_data()
{
    QTest::addColumn<QVariant>("storedHeight");
    QTest::addColumn<QString>("typedHeight");
    QTest::addColumn<QString>("savedRow");
    QTest::newRow("empty stays empty") << QVariant() << "" << "原木|4|24|-|800";
    QTest::newRow("a stray text is not written") << QVariant() << "9" << "原木|4|24|-|800";
    QTest::newRow("a stored height stays") << QVariant(30) << "" << "原木|4|24|30|800";
}

// The log view has no height edit: whatever the height box holds, a modify
// keeps the height the entry was loaded with.
void PriceEditingTest::logModifyKeepsTheLoadedHeight()
{
    QFETCH(QVariant, storedHeight);
    QFETCH(QString, typedHeight);
    QFETCH(QString, savedRow);
    Editing e;
    QVERIFY(e.database.isOpen());
    QVERIFY(e.addPrice(QStringLiteral("原木"), 4, 20, storedHeight, 800));
    e.editing.showView(PriceKind::Log);
    PriceTexts typed = textsOf(*e.editing.loadEntry(0).boxes);
    typed.width = QStringLiteral("24");
    typed.height = typedHeight;
    const PriceStep step = e.editing.save(typed);
    QCOMPARE(step.notice, PriceNotice::None);
    QCOMPARE(test::priceRows(e.database.db()), QStringList{savedRow});
}

QTEST_GUILESS_MAIN(PriceEditingTest)
#include "tst_price_editing.moc"
