// The order editor's workflow without its window: each mode against each
// action on a real database file. Volumes and values are the worked
// examples of the log and sawn rules; their sums are added up by hand.
#include "TestSupport.h"
#include "data/Names.h"
#include "editor/LineColumns.h"
#include "editor/LineSetModel.h"
#include "editor/OrderEditing.h"
#include "editor/PrintPreparation.h"

#include <QtTest>

using namespace tesvane;
using editor::EditorMode;
using editor::Notice;
using editor::OrderEditing;

enum class Action { Compute, Save, Change, Delete, LoadLine, PrintPreparation };

Q_DECLARE_METATYPE(EditorMode)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Notice)

namespace {

const QString newNumber = QStringLiteral("YM20261212093000000");
const QString storedNumber = QStringLiteral("JC20261201080000001");
const QString reportTitle = QStringLiteral("木材检尺码单");

// Length, width or diameter, height, count, price: the five line edits.
using Sizes = QStringList;

// Two lines of each kind, from the worked examples:
//   log  4 m × 20 cm × 3 at 1200: 0.4806 m³, 576.72 yuan
//   log  4 m × 10 cm × 5 at  900: 0.226 m³,  203.4 yuan    (sum 0.7066, 780.12, 8 pieces)
//   sawn 4 × 20 × 5 × 10 at 1500: 0.4 m³,    600 yuan
//   sawn 4 × 15 × 3 ×  7 at 2000: 0.126 m³,  252 yuan      (sum 0.526, 852, 17 pieces)
// and the line a compute or change brings:
//   log  10 m × 14 cm × 2 at 1000: 0.6022 m³, 602.2 yuan
//   sawn 3.3 × 13 × 7 × 3 at 1000: 0.0901 m³, 90.09 yuan
const QList<Sizes> logLines = {{"4", "20", "", "3", "1200"}, {"4", "10", "", "5", "900"}};
const QList<Sizes> sawnLines = {{"4", "20", "5", "10", "1500"}, {"4", "15", "3", "7", "2000"}};
const Sizes logNew = {"10", "14", "", "2", "1000"};
const Sizes sawnNew = {"3.3", "13", "7", "3", "1000"};
// 6 m at 3 cm has no log volume formula.
const Sizes logWithoutVolume = {"6", "3", "", "1", "1000"};

editor::LineInput lineInput(const Sizes &sizes)
{
    return {sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], QStringLiteral("樟子松")};
}

} // namespace

class TestOrderEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workflow_data();
    void workflow();
    void requiredBoxesStopComputeAndSave();
    void cancelledDeletionStillRewritesAReviewedHeader();

private:
    // The order as each mode starts from it: two computed (pending) lines in
    // a new mode, two stored lines under a stored header in a review mode.
    void prepare(EditorMode mode);
    editor::HeaderBoxes header() const;
    QString headerColumn(const QString &column) const;
    int storedLines() const;

    std::unique_ptr<test::TempDatabase> m_db;
    std::unique_ptr<editor::LineSetModel> m_lines;
    std::unique_ptr<OrderEditing> m_editing;
    QString m_number;
};

void TestOrderEditing::init()
{
    m_db = std::make_unique<test::TempDatabase>(data::connections::editor);
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    QVERIFY(m_db->exec("UPDATE [系统表] SET [报表标题] = ? WHERE [编号] = 1", {reportTitle}));
    m_lines = std::make_unique<editor::LineSetModel>();
    m_editing = std::make_unique<OrderEditing>(m_db->db(), *m_lines);
    QCOMPARE(m_editing->readSettings(), QString());
}

void TestOrderEditing::cleanup()
{
    m_editing.reset();
    m_lines.reset();
    m_db.reset();
}

editor::HeaderBoxes TestOrderEditing::header() const
{
    return {m_number, QDate(2026, 12, 12), QStringLiteral("李四"), QStringLiteral("王五"),
            QStringLiteral("樟子松")};
}

QString TestOrderEditing::headerColumn(const QString &column) const
{
    return m_db->scalar(QStringLiteral("SELECT [%1] FROM [码单表] WHERE [检尺码单号] = ?").arg(column),
                        {m_number})
        .toString();
}

int TestOrderEditing::storedLines() const
{
    return m_db->scalar("SELECT count(*) FROM [详单表] WHERE [订单编号] = ?", {m_number}).toInt();
}

void TestOrderEditing::prepare(EditorMode mode)
{
    const bool log = editor::isLogMode(mode);
    const QList<Sizes> &lines = log ? logLines : sawnLines;
    if (editor::isNewMode(mode)) {
        m_number = newNumber;
        m_editing->startNewOrder(mode, m_number);
        for (const Sizes &sizes : lines) {
            const editor::EditorStep step = m_editing->compute(lineInput(sizes), "2");
            QCOMPARE(step.noticeText, QString());
        }
        return;
    }
    m_number = storedNumber;
    QVERIFY(m_db->addOrder(log ? data::names::logOrder : data::names::sawnOrder, m_number,
                           QStringLiteral("甲木业")));
    const QStringList volumes = log ? QStringList{"0.4806", "0.226"} : QStringList{"0.4", "0.126"};
    const QStringList values = log ? QStringList{"576.72", "203.4"} : QStringList{"600", "252"};
    for (int i = 0; i < lines.size(); ++i) {
        const Sizes &s = lines[i];
        QVERIFY(m_db->exec("INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [高], [根], "
                           "[材积], [单价], [价值]) VALUES (?, '樟子松', ?, ?, ?, ?, ?, ?, ?)",
                           {m_number, s[0].toDouble(), s[1].toInt(),
                            s[2].isEmpty() ? QVariant() : QVariant(s[2].toInt()), s[3].toInt(),
                            volumes[i].toDouble(), s[4].toDouble(), values[i].toDouble()}));
    }
    const editor::EditorStep step = m_editing->openOrder(mode, m_number);
    QCOMPARE(step.notice, Notice::None);
    QCOMPARE(step.selectRow, std::optional<int>(0));
}

void TestOrderEditing::workflow_data()
{
    QTest::addColumn<EditorMode>("mode");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Sizes>("sizes");        // the line edits for compute, save and change
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("noticeText"); // compared when not empty
    QTest::addColumn<QString>("info");       // the confirmation over the grid
    QTest::addColumn<int>("lines");          // in the set afterwards
    QTest::addColumn<QStringList>("sums");   // pieces, volume, value of the set afterwards
    QTest::addColumn<int>("stored");         // lines of the order in 详单表 afterwards
    QTest::addColumn<QStringList>("headerSums"); // 根数, 材积, 价值 of 码单表; empty: no header
    QTest::addColumn<QStringList>("shown");  // what the step or the print shows besides

    const auto NL = EditorMode::NewLog, NS = EditorMode::NewSawn, RL = EditorMode::ReviewLog,
               RS = EditorMode::ReviewSawn;
    const QString computed = QStringLiteral("计算成功!");
    const QStringList logSums = {"8", "0.7066", "780.12"};
    const QStringList sawnSums = {"17", "0.526", "852"};
    const QStringList zeroHeader = {"0", "0", "0"}; // as stored before the review
    const QStringList none;

    // Compute: new modes append, the log diameter advances by the step.
    QTest::newRow("new log, compute") << NL << Action::Compute << logNew << Notice::None << ""
        << computed << 3 << QStringList{"10", "1.3088", "1382.32"} << 0 << none << QStringList{"16"};
    QTest::newRow("new log, compute without a volume") << NL << Action::Compute << logWithoutVolume
        << Notice::Error << "" << "" << 2 << logSums << 0 << none << none;
    QTest::newRow("new sawn, compute") << NS << Action::Compute << sawnNew << Notice::None << ""
        << computed << 3 << QStringList{"20", "0.6161", "942.09"} << 0 << none << none;
    QTest::newRow("review log, compute does nothing") << RL << Action::Compute << logNew
        << Notice::None << "" << "" << 2 << logSums << 2 << zeroHeader << none;
    QTest::newRow("review sawn, compute does nothing") << RS << Action::Compute << sawnNew
        << Notice::None << "" << "" << 2 << sawnSums << 2 << zeroHeader << none;

    // Save: a new order is stored with the sums; a reviewed order changes
    // its current line, the first when none is selected, and its header.
    QTest::newRow("new log, save") << NL << Action::Save << logNew << Notice::Information
        << "添加成功!" << "" << 2 << logSums << 2 << logSums << none;
    QTest::newRow("new sawn, save") << NS << Action::Save << sawnNew << Notice::Information
        << "添加成功!" << "" << 2 << sawnSums << 2 << sawnSums << none;
    QTest::newRow("review log, save changes the first line") << RL << Action::Save << logNew
        << Notice::None << "" << computed << 2 << QStringList{"7", "0.8282", "805.6"} << 2
        << QStringList{"7", "0.8282", "805.6"} << none;
    QTest::newRow("review sawn, save changes the first line") << RS << Action::Save << sawnNew
        << Notice::None << "" << computed << 2 << QStringList{"10", "0.2161", "342.09"} << 2
        << QStringList{"10", "0.2161", "342.09"} << none;

    // Change: the selected (second) line; a new order just saves.
    QTest::newRow("new log, change saves") << NL << Action::Change << logNew << Notice::Information
        << "添加成功!" << "" << 2 << logSums << 2 << logSums << none;
    QTest::newRow("new sawn, change saves") << NS << Action::Change << sawnNew
        << Notice::Information << "添加成功!" << "" << 2 << sawnSums << 2 << sawnSums << none;
    QTest::newRow("review log, change") << RL << Action::Change << logNew << Notice::None << ""
        << computed << 2 << QStringList{"5", "1.0828", "1178.92"} << 2
        << QStringList{"5", "1.0828", "1178.92"} << none;
    QTest::newRow("review sawn, change") << RS << Action::Change << sawnNew << Notice::None << ""
        << computed << 2 << QStringList{"13", "0.4901", "690.09"} << 2
        << QStringList{"13", "0.4901", "690.09"} << none;
    QTest::newRow("review log, change to no volume") << RL << Action::Change << logWithoutVolume
        << Notice::Error << "" << "" << 2 << logSums << 2 << zeroHeader << none;

    // Delete the first line: pending in a new order, at once and with the
    // header rewritten in a reviewed one.
    QTest::newRow("new log, delete") << NL << Action::Delete << none << Notice::None << "" << ""
        << 1 << QStringList{"5", "0.226", "203.4"} << 0 << none << none;
    QTest::newRow("new sawn, delete") << NS << Action::Delete << none << Notice::None << "" << ""
        << 1 << QStringList{"7", "0.126", "252"} << 0 << none << none;
    QTest::newRow("review log, delete") << RL << Action::Delete << none << Notice::None << "" << ""
        << 1 << QStringList{"5", "0.226", "203.4"} << 1 << QStringList{"5", "0.226", "203.4"}
        << none;
    QTest::newRow("review sawn, delete") << RS << Action::Delete << none << Notice::None << ""
        << "" << 1 << QStringList{"7", "0.126", "252"} << 1 << QStringList{"7", "0.126", "252"}
        << none;

    // Load the second line: one-decimal texts, an empty height stays empty.
    const QStringList logSecond = {"4", "10", "", "5", "900"};
    const QStringList sawnSecond = {"4", "15", "3", "7", "2000"};
    QTest::newRow("new log, load line") << NL << Action::LoadLine << none << Notice::None << ""
        << "" << 2 << logSums << 0 << none << logSecond;
    QTest::newRow("new sawn, load line") << NS << Action::LoadLine << none << Notice::None << ""
        << "" << 2 << sawnSums << 0 << none << sawnSecond;
    QTest::newRow("review log, load line") << RL << Action::LoadLine << none << Notice::None << ""
        << "" << 2 << logSums << 2 << zeroHeader << logSecond;
    QTest::newRow("review sawn, load line") << RS << Action::LoadLine << none << Notice::None << ""
        << "" << 2 << sawnSums << 2 << zeroHeader << sawnSecond;

    // Print preparation: the kind of order, the stored rows of the sheet
    // (pending lines are not stored) and the printed grid's title line; the
    // totals are the set's sums.
    const QString newTitle = "订单编号：" + newNumber + "    客户名称：李四    材种：樟子松";
    const QString storedTitle = "订单编号：" + storedNumber + "    客户名称：李四    材种：樟子松";
    QTest::newRow("new log, print") << NL << Action::PrintPreparation << none << Notice::None
        << "" << "" << 2 << logSums << 0 << none << QStringList{"原木订单", "0", newTitle};
    QTest::newRow("new sawn, print") << NS << Action::PrintPreparation << none << Notice::None
        << "" << "" << 2 << sawnSums << 0 << none << QStringList{"锯材订单", "0", newTitle};
    QTest::newRow("review log, print") << RL << Action::PrintPreparation << none << Notice::None
        << "" << "" << 2 << logSums << 2 << zeroHeader
        << QStringList{"原木订单", "2", storedTitle};
    QTest::newRow("review sawn, print") << RS << Action::PrintPreparation << none << Notice::None
        << "" << "" << 2 << sawnSums << 2 << zeroHeader
        << QStringList{"锯材订单", "2", storedTitle};
}

void TestOrderEditing::workflow()
{
    QFETCH(EditorMode, mode);
    QFETCH(Action, action);
    QFETCH(Sizes, sizes);
    QFETCH(Notice, notice);
    QFETCH(QString, noticeText);
    QFETCH(QString, info);
    QFETCH(int, lines);
    QFETCH(QStringList, sums);
    QFETCH(int, stored);
    QFETCH(QStringList, headerSums);
    QFETCH(QStringList, shown);

    prepare(mode);
    if (QTest::currentTestFailed())
        return;
    const bool review = !editor::isNewMode(mode);
    editor::EditorStep step;
    int asked = 0;
    switch (action) {
    case Action::Compute:
        step = m_editing->compute(lineInput(sizes), "2");
        break;
    case Action::Save:
        step = m_editing->saveOrChange(header(), lineInput(sizes), -1);
        break;
    case Action::Change:
        step = m_editing->saveOrChange(header(), lineInput(sizes), 1);
        break;
    case Action::Delete:
        step = m_editing->deleteLine(0, header(), [&asked] {
            ++asked;
            return true;
        });
        QCOMPARE(asked, 1);
        QVERIFY(step.resetLineBoxes);
        break;
    case Action::LoadLine:
        step = m_editing->loadLine(1);
        QVERIFY(step.lineBoxes);
        QCOMPARE(QStringList({step.lineBoxes->length, step.lineBoxes->width,
                              step.lineBoxes->height, step.lineBoxes->count,
                              step.lineBoxes->price}),
                 shown);
        QVERIFY(step.enableSave);
        break;
    case Action::PrintPreparation: {
        const report::EditorSheetInput input = editor::sheetInput(*m_editing, header());
        QCOMPARE(input.reportTitle, reportTitle);
        QCOMPARE(input.orderNumber, m_number);
        QCOMPARE(input.customer, QStringLiteral("李四"));
        QCOMPARE(input.orderKind, shown[0]);
        QCOMPARE(QStringList({input.totalPieces, input.totalVolume, input.totalValue}), sums);
        QString error;
        const auto sheet = editor::storedTallySheet(*m_editing, header(), &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(QString::number(sheet->lines.size()), shown[1]);
        QCOMPARE(sheet->totalVolume, sums[1]);
        QCOMPARE(editor::gridTallySheet(*m_editing, header()).lines.size(), lines);
        QCOMPARE(editor::gridPrintTitle(header()), shown[2]);
        const QStringList footer = editor::gridFooterTexts(*m_editing);
        QCOMPARE(footer.value(editor::ColSpecies), QStringLiteral("合计"));
        QCOMPARE(QStringList({footer.value(editor::ColPieces), footer.value(editor::ColVolume),
                              footer.value(editor::ColValue)}),
                 sums);
        break;
    }
    }

    QCOMPARE(step.notice, notice);
    if (!noticeText.isEmpty())
        QCOMPARE(step.noticeText, noticeText);
    else if (notice == Notice::Error)
        QVERIFY(!step.noticeText.isEmpty());
    QCOMPARE(step.infoText, info);
    QCOMPARE(m_lines->lineCount(), lines);
    QCOMPARE(QStringList({m_lines->footerText(editor::ColPieces),
                          m_lines->footerText(editor::ColVolume),
                          m_lines->footerText(editor::ColValue)}),
             sums);
    QCOMPARE(storedLines(), stored);
    if (headerSums.isEmpty()) {
        QVERIFY(headerColumn("检尺码单号").isEmpty());
    } else {
        QCOMPARE(QStringList({headerColumn("根数"), headerColumn("材积"), headerColumn("价值")}),
                 headerSums);
    }
    const bool headerWritten = headerSums != QStringList{"0", "0", "0"} && !headerSums.isEmpty();
    QCOMPARE(step.headerRewritten, review && headerWritten);
    QCOMPARE(step.orderSaved, !review && stored > 0);
    if (step.orderSaved)
        QCOMPARE(step.orderNumber, std::optional<QString>(m_number));
    if (step.headerRewritten) {
        // The header boxes go in with the sums.
        QCOMPARE(headerColumn("客户名称"), QStringLiteral("李四"));
        QCOMPARE(headerColumn("检尺日期"), QStringLiteral("2026-12-12"));
    }
    if (action == Action::Compute && notice == Notice::None && !review) {
        QCOMPARE(step.selectRow, std::optional<int>(lines - 1));
        QCOMPARE(step.diameter, shown.isEmpty() ? std::nullopt : std::optional<QString>(shown[0]));
        QCOMPARE(step.focus, std::optional<editor::LineBox>(editor::isLogMode(mode)
                                                                ? editor::LineBox::Price
                                                                : editor::LineBox::Length));
        QVERIFY(step.enableSave);
        // A new line is stored as the rule gave it.
        const editor::TallyLine added = m_lines->line(lines - 1);
        QCOMPARE(added.volume.toDouble(), (mode == EditorMode::NewLog ? 0.6022 : 0.0901));
        QCOMPARE(added.height.isNull(), mode == EditorMode::NewLog);
    }
}

void TestOrderEditing::requiredBoxesStopComputeAndSave()
{
    prepare(EditorMode::NewSawn);
    editor::LineInput input = lineInput(sawnNew);
    input.height = QStringLiteral("高(CM)");
    editor::EditorStep step = m_editing->compute(input, "2");
    QCOMPARE(step.required, std::optional<editor::RequiredBox>(editor::RequiredBox::Height));
    QCOMPARE(step.noticeText, OrderEditing::requiredText);
    QCOMPARE(m_lines->lineCount(), 2);

    editor::HeaderBoxes boxes = header();
    boxes.customer.clear();
    step = m_editing->saveOrChange(boxes, input, -1);
    QCOMPARE(step.required, std::optional<editor::RequiredBox>(editor::RequiredBox::Customer));
    QVERIFY(!step.orderSaved);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM [码单表]").toInt(), 0);
}

void TestOrderEditing::cancelledDeletionStillRewritesAReviewedHeader()
{
    prepare(EditorMode::ReviewLog);
    const editor::EditorStep step = m_editing->deleteLine(-1, header(), [] { return false; });
    QVERIFY(step.resetLineBoxes);
    QVERIFY(step.headerRewritten);
    QCOMPARE(storedLines(), 2);
    QCOMPARE(QStringList({headerColumn("根数"), headerColumn("材积"), headerColumn("价值")}),
             QStringList({"8", "0.7066", "780.12"}));

    // Closing drops the set; the stored order stays.
    m_editing->close();
    QCOMPARE(m_lines->lineCount(), 0);
    QCOMPARE(storedLines(), 2);
}

QTEST_GUILESS_MAIN(TestOrderEditing)
#include "tst_orderediting.moc"
