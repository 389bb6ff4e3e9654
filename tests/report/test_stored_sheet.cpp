// A stored order's tally sheet: read from a real SQLite file by the loader
// and written by the command-line export of the real program.
#include "PdfReader.h"
#include "ReadOnlyRun.h"
#include "TestSupport.h"
#include "report/StoredSheet.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane::report;
using tesvane::test::pdfText;
using tesvane::test::squeezed;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace
using tesvane::test::TempDatabase;

namespace {

const QString quoted = QStringLiteral("YM2026'12'12");

bool addLine(TempDatabase &db, const QString &number, const QVariantList &values)
{
    return db.exec(QStringLiteral("INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [高], [根], "
                                  "[材积], [单价], [价值]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{number} + values);
}

// Two orders whose lines interleave; the quoted number's lines are stored
// out of diameter order so ID order shows.
bool fillDatabase(TempDatabase &db)
{
    return db.addOrder(QStringLiteral("原木订单"), quoted, QStringLiteral("王五"))
        && db.addOrder(QStringLiteral("原木订单"), QStringLiteral("YM2"), QStringLiteral("赵六"))
        && addLine(db, quoted, {"樟子松", 6, 30, QVariant(), 3, 0.4806, 1200, 576.72})
        && addLine(db, QStringLiteral("YM2"), {"落叶松", 4, 20, QVariant(), 1, 0.226, 900, 203.4})
        && addLine(db, quoted, {"樟子松", 4, 24, QVariant(), 2, 0.226, 1200, 271.2})
        && addLine(db, QStringLiteral("YM2'"), {"红松", 4, 28, QVariant(), 9, 0.9, 100, 90})
        && db.exec(QStringLiteral("UPDATE [系统表] SET [报表标题] = ?, [单位名称] = ? WHERE [编号] = 1"),
                   {QStringLiteral("林海木材检尺码单"), QStringLiteral("林海木业有限公司")});
}

QString programPath()
{
    return qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane");
}

} // namespace

class StoredSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsOneOrderByItsNumberInStoredOrder()
    {
        TempDatabase db;
        QVERIFY2(db.isOpen(), qPrintable(db.error()));
        QVERIFY(fillDatabase(db));
        bool notFound = true;
        QString error;
        const auto sheet = loadStoredSheet(db.db(), quoted, &notFound, &error);
        QVERIFY2(sheet, qPrintable(error));
        QVERIFY(!notFound);
        QCOMPARE(sheet->orderNumber, quoted);
        QCOMPARE(sheet->customer, QStringLiteral("王五"));
        QCOMPARE(sheet->orderKind, QStringLiteral("原木订单"));
        QCOMPARE(sheet->title, QStringLiteral("林海木材检尺码单"));
        QCOMPARE(sheet->company, QStringLiteral("林海木业有限公司"));
        QCOMPARE(sheet->lines.size(), 2);
        QCOMPARE(sheet->lines[0].diameter.toInt(), 30);
        QCOMPARE(sheet->lines[1].diameter.toInt(), 24);
        QVERIFY(sheet->lines[0].height.isNull());
        // exact sums of the stored lines: 0.4806 + 0.226 is 0.7066
        QCOMPARE(sheet->totalPieces, QStringLiteral("5"));
        QCOMPARE(sheet->totalVolume, QStringLiteral("0.7066"));
        QCOMPARE(sheet->totalValue, QStringLiteral("847.92"));
    }

    void unknownOrderAndMissingSystemRecord()
    {
        TempDatabase db;
        QVERIFY(fillDatabase(db));
        bool notFound = false;
        QString error;
        QVERIFY(!loadStoredSheet(db.db(), QStringLiteral("YM9"), &notFound, &error));
        QVERIFY(notFound);
        // a LIKE-looking or quoted text matches nothing but itself
        QVERIFY(!loadStoredSheet(db.db(), QStringLiteral("YM%"), &notFound, &error));
        QVERIFY(notFound);

        // A header without lines is an empty sheet; without a system record
        // title and company print empty.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM [系统表]")));
        QVERIFY(db.addOrder(QStringLiteral("锯材订单"), QStringLiteral("JC1"), QStringLiteral("孙七")));
        const auto sheet = loadStoredSheet(db.db(), QStringLiteral("JC1"), &notFound, &error);
        QVERIFY2(sheet, qPrintable(error));
        QVERIFY(sheet->lines.isEmpty());
        QCOMPARE(sheet->title, QString());
        QCOMPARE(sheet->company, QString());
        QCOMPARE(sheet->totalVolume, QStringLiteral("0"));
    }

    void commandLineWritesTheSheet()
    {
        TempDatabase db;
        QVERIFY(fillDatabase(db));
        const QString output = db.folder() + QStringLiteral("/sheet.pdf");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the export needs no display
        environment.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(programPath(), {QStringLiteral("--database"), db.path(),
                                      QStringLiteral("--export-sheet"), quoted,
                                      QStringLiteral("--output"), output});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString text = squeezed(pdfText(output));
        QVERIFY2(text.startsWith(QStringLiteral("林海木材检尺码单客户名称：王五订单编号：YM2026'12'12")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("樟子松6.03030.48061200.00576.72")));
        QVERIFY(text.contains(QStringLiteral("樟子松4.02420.22601200.00271.20")));
        QVERIFY(!text.contains(QStringLiteral("落叶松")));
        QVERIFY(!text.contains(QStringLiteral("红松")));
        QVERIFY(text.contains(QStringLiteral("合计50.7066847.92")));
        QVERIFY(text.contains(QStringLiteral("制表单位：林海木业有限公司")));
        QVERIFY(text.contains(QStringLiteral("第1页共1页")));
    }

    void commandLineReadsADatabaseItMayNotWrite()
    {
        TempDatabase db;
        QVERIFY(fillDatabase(db));
        tesvane::data::closeConnection(tesvane::data::connections::mainWindow);
        QTemporaryDir outside;
        const QString output = outside.filePath(QStringLiteral("sheet.pdf"));
        QProcess program;
        const QString arranged = tesvane::test::runWithReadOnlyPath(
            program, db.folder(), programPath(),
            {QStringLiteral("--database"), db.path(), QStringLiteral("--export-sheet"), quoted,
             QStringLiteral("--output"), output});
        if (!arranged.isEmpty())
            QSKIP(qPrintable(arranged));
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("只读")) && said.contains(QStringLiteral("不会保存")),
                 qPrintable(said));
        QVERIFY(squeezed(pdfText(output)).contains(QStringLiteral("合计50.7066847.92")));
    }

    void commandLineRefusesAnUnknownOrder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("missingDatabase");
        QTest::newRow("unknown number") << QStringLiteral("YM404") << false;
        QTest::newRow("missing database file") << quoted << true;
    }

    void commandLineRefusesAnUnknownOrder()
    {
        QFETCH(QString, number);
        QFETCH(bool, missingDatabase);
        TempDatabase db;
        QVERIFY(fillDatabase(db));
        const QString database = missingDatabase ? db.folder() + QStringLiteral("/none.sqlite") : db.path();
        const QString output = db.folder() + QStringLiteral("/sheet.pdf");
        QProcess program;
        program.start(programPath(), {QStringLiteral("--database"), database,
                                      QStringLiteral("--export-sheet"), number,
                                      QStringLiteral("--output"), output});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
        const QString message = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(message.contains(missingDatabase ? QStringLiteral("找不到数据库文件") : number),
                 qPrintable(message));
        QVERIFY(!QFile::exists(output));
        // The order file stays; a missing one is not made by the attempt.
        QCOMPARE(QFile::exists(database), !missingDatabase);
    }

    // An older layout, read without being upgraded, may hold a number twice:
    // the sheet of either would be a guess.
    void commandLineRefusesARepeatedNumber()
    {
        TempDatabase db;
        QVERIFY(fillDatabase(db));
        QVERIFY(tesvane::test::repeatNumberInOlderLayout(db.db(), quoted));
        tesvane::data::closeConnection(tesvane::data::connections::mainWindow);
        const QByteArray before = readFile(db.path());
        const QString output = db.folder() + QStringLiteral("/sheet.pdf");
        QProcess program;
        program.start(programPath(), {QStringLiteral("--database"), db.path(),
                                      QStringLiteral("--export-sheet"), quoted,
                                      QStringLiteral("--output"), output});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
        const QString message = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(message.contains(QStringLiteral("同一个订单编号“%1”").arg(quoted)), qPrintable(message));
        QVERIFY(!QFile::exists(output));
        QCOMPARE(readFile(db.path()), before);
    }

    void commandLineReportsAnUnwritableSheet_data()
    {
        QTest::addColumn<bool>("fullDisk"); // else the output is a link to /dev/full
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk fills up over a good sheet") << true << QStringLiteral("File too large");
        QTest::newRow("/dev/full") << false << QStringLiteral("No space left on device");
    }

    void commandLineReportsAnUnwritableSheet()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        TempDatabase db;
        QVERIFY(fillDatabase(db));
        QTemporaryDir out;
        const QString output = out.filePath(QStringLiteral("sheet.pdf"));
        const QByteArray good = "%PDF- the sheet printed yesterday";
        if (fullDisk) {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(good) == good.size());
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), output));
        }
        QProcess program;
        if (fullDisk) // the database is only read; the sheet needs far more
            program.setChildProcessModifier(tesvane::test::limitFileSizeInChild(4096));
        program.start(programPath(), {QStringLiteral("--database"), db.path(),
                                      QStringLiteral("--export-sheet"), quoted,
                                      QStringLiteral("--output"), output});
        QVERIFY(program.waitForFinished(60000));
        const QString message = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(message.contains(output) && message.contains(reason), qPrintable(message));
        QCOMPARE(tesvane::test::folderEntries(out.path()), QStringList{"sheet.pdf"});
        if (fullDisk) {
            QFile old(output);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), good);
        } else {
            QVERIFY(QFileInfo(output).isSymLink());
        }
    }
};

QTEST_MAIN(StoredSheetTest)
#include "test_stored_sheet.moc"
