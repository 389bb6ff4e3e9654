// Changing a line of a stored log order through the window: the line is
// loaded into the boxes, Enter in the price box recomputes it by the log
// rule, writes it at once and rewrites the header's sums.
#include "EditorFixture.h"
#include "data/Names.h"
#include "editor/LineColumns.h"
#include "editor/LineSetModel.h"
#include "ui/InfoPanel.h"

#include <QSignalSpy>
#include <QTableView>

using namespace tesvane;

namespace {

const QString number = QStringLiteral("YM20261201080000001");

} // namespace

class TestReviewLogChange : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(f.open()); }
    void cleanup() { f.close(); }

    void changedCountIsWrittenWithTheHeaderSums()
    {
        // Two lines of the worked examples: 4 m × 20 cm, 3 pieces at 1200
        // (0.4806, 576.72) and 4 m × 10 cm, 5 pieces at 900 (0.226, 203.4).
        QVERIFY(f.db->addOrder(data::names::logOrder, number, QStringLiteral("李四")));
        const QString insert = QStringLiteral(
            "INSERT INTO [详单表] ([订单编号], [长], [径], [根], [材积], [单价], [价值], [材种]) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, '樟子松')");
        QVERIFY(f.db->exec(insert, {number, 4.0, 20, 3, 0.4806, 1200.0, 576.72}));
        QVERIFY(f.db->exec(insert, {number, 4.0, 10, 5, 0.226, 900.0, 203.4}));
        f.form->setupReviewLogOrder({number, QDate(2026, 12, 1), QStringLiteral("李四"),
                                     QStringLiteral("张三"), QStringLiteral("樟子松")});
        QVERIFY(f.showForm());
        editor::TForm3 &w = *f.form;
        QSignalSpy rewritten(&w, &editor::TForm3::headerRewritten);
        editor::LineSetModel &lines = *w.lineSet();
        QCOMPARE(lines.rowCount(), 2);
        QVERIFY(!w.edt_g->isVisible()); // a log order has no height

        QTest::mouseClick(w.dbg1->viewport(), Qt::LeftButton, {},
                          w.dbg1->visualRect(lines.index(0, editor::ColPieces)).center());
        QCOMPARE(w.edt_c->text(), QStringLiteral("4"));
        QCOMPARE(w.edt_k->text(), QStringLiteral("20"));
        QCOMPARE(w.edt_gs->text(), QStringLiteral("3"));
        QCOMPARE(w.edt_y->text(), QStringLiteral("1200"));

        // Five pieces instead of three: 5 × 0.1602 = 0.801 m³, worth 961.20.
        w.edt_gs->setText(QStringLiteral("5"));
        w.edt_y->setFocus();
        QTest::keyClick(w.edt_y, Qt::Key_Return);
        QCOMPARE(f.messages->texts(), QStringList());
        QCOMPARE(w.pnl1->text(), QStringLiteral("计算成功!"));
        QCOMPARE(rewritten.count(), 1);
        const qint64 id = lines.line(0).id;
        QCOMPARE(f.db->scalar("SELECT [根] FROM [详单表] WHERE [ID] = ?", {id}).toInt(), 5);
        QCOMPARE(f.db->scalar("SELECT [材积] FROM [详单表] WHERE [ID] = ?", {id}).toDouble(), 0.801);
        QCOMPARE(f.db->scalar("SELECT [价值] FROM [详单表] WHERE [ID] = ?", {id}).toDouble(), 961.2);
        QCOMPARE(f.db->scalar("SELECT count(*) FROM [详单表] WHERE [订单编号] = ?", {number}).toInt(), 2);

        // The header: 10 pieces, 0.801 + 0.226 m³, 961.20 + 203.40 yuan.
        const auto header = [&](const char *column) {
            return f.db->scalar(QStringLiteral("SELECT [%1] FROM [码单表] WHERE [检尺码单号] = ?")
                                    .arg(QString::fromUtf8(column)),
                                {number});
        };
        QCOMPARE(header("根数").toInt(), 10);
        QCOMPARE(header("材积").toDouble(), 1.027);
        QCOMPARE(header("价值").toDouble(), 1164.6);
        QCOMPARE(header("订单类型").toString(), data::names::logOrder);
    }

private:
    test::EditorFixture f;
};

QTEST_MAIN(TestReviewLogChange)
#include "test_review_log_change.moc"
