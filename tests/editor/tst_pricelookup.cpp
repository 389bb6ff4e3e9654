#include "EditorFixture.h"
#include "editor/PriceLookup.h"
#include "ui/BoxLook.h"

using namespace tesvane;
using editor::EditorMode;

Q_DECLARE_METATYPE(EditorMode)

class TestPriceLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { f.close(); }

    void lookUp_data();
    void lookUp();
    void typingALogLineFillsThePrice_data();
    void typingALogLineFillsThePrice();
    void sawnLookupWaitsForTheHeight();
    void lookupSeesTheTextBeforeTheKey();
    void widthLooksUpOnEnterOnly();
    void engineErrorKeepsThePrice();

private:
    void addPrice(const QString &kind, QVariant length, QVariant width, QVariant height,
                  QVariant price);
    test::EditorFixture f;
};

void TestPriceLookup::addPrice(const QString &kind, QVariant length, QVariant width,
                               QVariant height, QVariant price)
{
    QVERIFY(f.db->exec("INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], [高（CM）], [单价]) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {kind, length, width, height, price}));
}

void TestPriceLookup::init()
{
    QVERIFY2(f.open(), qPrintable(f.db->error()));
    const QVariant none(QMetaType(QMetaType::Double));
    addPrice("原木", 6, 20, none, 1250.5);
    addPrice("原木", 6, 22, none, 1250);
    addPrice("原木", 4, 20, none, 900);
    addPrice("原木", 4, 20, none, 950); // same key: the first wins
    addPrice("原木", 2.5, 14, none, 980.256);
    addPrice("锯材", 4, 10, 5, 2000);
    addPrice("锯材", 6, 20, 5, 3100.75);
}

void TestPriceLookup::lookUp_data()
{
    QTest::addColumn<EditorMode>("mode");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<QString>("price");

    const auto NL = EditorMode::NewLog, NS = EditorMode::NewSawn, RL = EditorMode::ReviewLog,
               RS = EditorMode::ReviewSawn;
    QTest::newRow("log, one decimal kept") << NL << "6" << "20" << "高(CM)" << true << "1250.5";
    QTest::newRow("log, whole price") << RL << "6" << "22" << "" << true << "1250";
    QTest::newRow("log, two decimals") << NL << "2.5" << "14" << "" << true << "980.26";
    QTest::newRow("log, number texts compare as numbers") << NL << "6." << "020" << "" << true << "1250.5";
    QTest::newRow("log, several match: first") << NL << "4" << "20" << "" << true << "900";
    QTest::newRow("log, no match empties") << NL << "6" << "24" << "" << true << "";
    QTest::newRow("log, sawn entry not used") << NL << "4" << "10" << "5" << true << "";
    QTest::newRow("log, length prompt") << NL << "长(M)" << "20" << "" << false << "";
    QTest::newRow("log, diameter prompt") << NL << "6" << "径(CM)" << "" << false << "";
    QTest::newRow("log, width prompt") << RL << "6" << "宽(CM)" << "" << false << "";
    QTest::newRow("log, emptied length") << NL << "" << "20" << "" << true << "";
    QTest::newRow("log, two points") << NL << "6..0" << "20" << "" << true << "";
    QTest::newRow("sawn") << NS << "4" << "10" << "5" << true << "2000";
    QTest::newRow("sawn review") << RS << "6" << "20" << "5" << true << "3100.75";
    QTest::newRow("sawn, other height") << NS << "4" << "10" << "6" << true << "";
    QTest::newRow("sawn, log entry not used") << NS << "6" << "22" << "0" << true << "";
    QTest::newRow("sawn, height prompt") << NS << "4" << "10" << "高(CM)" << false << "";
    QTest::newRow("sawn, width prompt") << RS << "4" << "宽(CM)" << "5" << false << "";
    QTest::newRow("sawn, emptied height") << NS << "4" << "10" << "" << true << "";
}

void TestPriceLookup::lookUp()
{
    QFETCH(EditorMode, mode);
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, ran);
    QFETCH(QString, price);
    const editor::PriceLookup lookup(f.db->db());
    const editor::LookupResult result = lookup.lookUp(mode, {length, width, height});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.ran, ran);
    QCOMPARE(result.priceText, price);
}

void TestPriceLookup::typingALogLineFillsThePrice_data()
{
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("price");
    QTest::newRow("smart on") << true << "20" << "1250.5";
    QTest::newRow("smart on, no entry") << true << "30" << "";
    QTest::newRow("smart off") << false << "20" << "888";
}

void TestPriceLookup::typingALogLineFillsThePrice()
{
    QFETCH(bool, smart);
    QFETCH(QString, diameter);
    QFETCH(QString, price);
    QVERIFY(f.setSmartPrice(smart));
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    editor::TForm3 &w = *f.form;
    w.edt_y->setText("888");

    QTest::mouseClick(w.edt_c, Qt::LeftButton);
    test::typeText(w.edt_c, "6");
    QTest::keyClick(w.edt_c, Qt::Key_Return);
    QCOMPARE(w.edt_y->text(), QString("888")); // diameter still shows its prompt
    test::typeText(w.edt_k, diameter);
    QTest::keyClick(w.edt_k, Qt::Key_Return);
    QCOMPARE(w.edt_y->text(), price);
    QCOMPARE(ui::textColour(w.edt_y), ui::valueColour);
    QCOMPARE(QApplication::focusWidget(), w.edt_gs);
    QVERIFY(f.messages->messages().isEmpty());
}

void TestPriceLookup::sawnLookupWaitsForTheHeight()
{
    QVERIFY(f.setSmartPrice(true));
    f.setupMode(EditorMode::NewSawn);
    QVERIFY(f.showForm());
    editor::TForm3 &w = *f.form;
    w.edt_c->setFocus();
    w.edt_c->selectAll();
    test::typeText(w.edt_c, "4");
    QTest::keyClick(w.edt_c, Qt::Key_Return);
    test::typeText(w.edt_k, "10");
    QTest::keyClick(w.edt_k, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edt_g);
    QCOMPARE(w.edt_y->text(), QString("单价")); // height still shows its prompt
    test::typeText(w.edt_g, "5");
    QCOMPARE(w.edt_y->text(), QString("单价")); // that key saw the prompt
    QTest::keyClick(w.edt_g, Qt::Key_Return);
    QCOMPARE(w.edt_y->text(), QString("2000"));
    QCOMPARE(QApplication::focusWidget(), w.edt_gs);
}

void TestPriceLookup::lookupSeesTheTextBeforeTheKey()
{
    QVERIFY(f.setSmartPrice(true));
    f.setupMode(EditorMode::ReviewLog);
    QVERIFY(f.showForm());
    editor::TForm3 &w = *f.form;
    w.edt_c->setText("6");
    w.edt_k->setText("22");
    w.edt_y->setText("1");
    w.edt_c->setFocus();
    w.edt_c->end(false);
    QTest::keyClick(w.edt_c, Qt::Key_1);
    QCOMPARE(w.edt_c->text(), QString("61"));
    QCOMPARE(w.edt_y->text(), QString("1250")); // looked up with 6
    QTest::keyClick(w.edt_c, Qt::Key_Backspace);
    QCOMPARE(w.edt_y->text(), QString("")); // looked up with 61
    // A refused key runs no lookup.
    w.edt_y->setText("5");
    QTest::keyClick(w.edt_c, Qt::Key_A);
    QCOMPARE(w.edt_y->text(), QString("5"));
    QCOMPARE(f.messages->messages().size(), 1);
}

void TestPriceLookup::widthLooksUpOnEnterOnly()
{
    QVERIFY(f.setSmartPrice(true));
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    editor::TForm3 &w = *f.form;
    w.edt_c->setText("6");
    w.edt_k->setText("2");
    w.edt_y->setText("7");
    w.edt_k->setFocus();
    w.edt_k->end(false);
    QTest::keyClick(w.edt_k, Qt::Key_0);
    QCOMPARE(w.edt_y->text(), QString("7"));
    // Count and price never look up.
    w.edt_gs->setFocus();
    QTest::keyClick(w.edt_gs, Qt::Key_3);
    QTest::keyClick(w.edt_gs, Qt::Key_Return);
    QCOMPARE(w.edt_y->text(), QString("7"));
    w.edt_k->setFocus();
    QTest::keyClick(w.edt_k, Qt::Key_Return);
    QCOMPARE(w.edt_y->text(), QString("1250.5"));
}

void TestPriceLookup::engineErrorKeepsThePrice()
{
    QVERIFY(f.setSmartPrice(true));
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    QVERIFY(f.db->exec("DROP TABLE [单价表]"));
    editor::TForm3 &w = *f.form;
    w.edt_c->setText("6");
    w.edt_k->setText("20");
    w.edt_y->setText("1100");
    w.edt_k->setFocus();
    QTest::keyClick(w.edt_k, Qt::Key_Return);
    QCOMPARE(w.edt_y->text(), QString("1100"));
    QCOMPARE(f.messages->messages().size(), 1);
    QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Error);
    QVERIFY(f.messages->lastText().contains("单价表"));
    QCOMPARE(QApplication::focusWidget(), w.edt_gs); // Enter still moves on
}

QTEST_MAIN(TestPriceLookup)
#include "tst_pricelookup.moc"
