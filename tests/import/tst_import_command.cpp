#include "ImportFixtures.h"
#include "ProgramRun.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tesvane;

namespace {

using Run = test::ProgramRun;

} // namespace

class TestImportCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savesTheOrderAndPrintsItsNumber();
    void rowProblemsSaveNothing();
    void usageErrorsAreOneLine_data();
    void usageErrorsAreOneLine();
    void theSameListTwiceNeedsAgain();
    void listsTheOptionsReadAsTheyAre_data();
    void listsTheOptionsReadAsTheyAre();

private:
    Run tesvane(const QStringList &arguments);
    QVariant scalar(const QString &statement);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_database;
};

void TestImportCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_database = m_dir->filePath("orders.sqlite");
}

void TestImportCommand::cleanup()
{
    QSqlDatabase::removeDatabase("check");
}

Run TestImportCommand::tesvane(const QStringList &arguments)
{
    return test::runBuiltProgram(
        QStringLiteral("tesvane"),
        QStringList{"--config", m_dir->filePath("settings.ini"), "--database", m_database} + arguments);
}

QVariant TestImportCommand::scalar(const QString &statement)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(m_database);
        QSqlQuery query(db);
        if (db.open() && query.exec(statement) && query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase("check");
    return value;
}

void TestImportCommand::savesTheOrderAndPrintsItsNumber()
{
    const Run run = tesvane({"--import", test::importFixture("packing-en.xlsx"), "--customer",
                             "东港木业", "--handler", "李四", "--date", "2026-12-13", "--price",
                             "100", "--supplier-scale", "JAS"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString number = run.out.trimmed();
    QVERIFY2(number.startsWith("YM") && number.size() == 19, qPrintable(run.out));
    // 2.2884 m³ at 100 yuan; the lines 48.06 + 164.76 + 16.02.
    QCOMPARE(scalar(QStringLiteral("SELECT [检尺码单号] || '|' || [客户名称] || '|' || [材种] || '|' "
                                   "|| [根数] || '|' || [材积] || '|' || [价值] FROM [码单表]"))
                 .toString(),
             number + "|东港木业|樟子松|7|2.2884|228.84");
    QCOMPARE(scalar("SELECT count(*) FROM [详单表]").toInt(), 3);
    QCOMPARE(scalar("SELECT sum([来货材积]) || '|' || max([来货检尺法]) FROM [来货码单表]").toString(),
             QStringLiteral("2.09|JAS"));
}

void TestImportCommand::rowProblemsSaveNothing()
{
    const QStringList header{"--customer", "甲", "--handler", "乙"};
    QCOMPARE(tesvane(QStringList{"--import", test::importFixture("packing-utf8.csv")} + header).exitCode, 0);

    const Run run = tesvane(QStringList{"--import", test::importFixture("bad-rows.xlsx")} + header);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("第 3 行（列 B）：长度“abc”不是数字")
                 && run.err.contains("第 8 行（列 E）：来货材积“x”不是数字")
                 && run.err.contains("没有保存任何内容"),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    QCOMPARE(scalar("SELECT count(*) FROM [来货码单表]").toInt(), 4);

    const Run pdf = tesvane(QStringList{"--import", test::importFixture("renamed-pdf.xlsx")} + header);
    QCOMPARE(pdf.exitCode, 1);
    QVERIFY2(pdf.err.contains("PDF"), qPrintable(pdf.err));
}

void TestImportCommand::usageErrorsAreOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString file = test::importFixture("packing-utf8.csv");
    QTest::newRow("no handler") << QStringList{"--import", file, "--customer", "甲"}
                                << "--import 需要 --handler 经手人。";
    QTest::newRow("bad date") << QStringList{"--import", file, "--customer", "甲", "--handler", "乙",
                                             "--date", "2026-13-01"}
                              << "--date “2026-13-01”不是 yyyy-MM-dd 形式的日期。";
    QTest::newRow("negative price") << QStringList{"--import", file, "--customer", "甲", "--handler",
                                                   "乙", "--price", "-1"}
                                    << "--price “-1”不是不小于 0 的数字。";
    QTest::newRow("bad units") << QStringList{"--import", file, "--customer", "甲", "--handler", "乙",
                                              "--units", "ft,kg"}
                               << "--units 应为 长度单位,径级单位[,材积单位]（m、cm、mm、ft、in；"
                                  "m3、bf、mbf、10bf、hoppus-ft3），例如 ft,in 或 cm,mm,m3，不能是“ft,kg”。";
    QTest::newRow("bad column map")
        << QStringList{"--import", file, "--customer", "甲", "--handler", "乙", "--columns", "length=3"}
        << "--columns 中的“length=3”没有给出列字母（例如 length=C）。";
    QTest::newRow("no species anywhere")
        << QStringList{"--import", test::importFixture("packing-utf8-bom.csv"), "--customer", "甲",
                       "--handler", "乙"}
        << "码单中没有材种，请用 --species 给出材种。";
    QTest::newRow("with another command")
        << QStringList{"--import", file, "--customer", "甲", "--handler", "乙", "--stats"}
        << "--import 不能与其他命令一起使用。";
    QTest::newRow("import option alone") << QStringList{"--sheet", "x"}
                                         << "--sheet 只能与 --import 一起使用。";
    QTest::newRow("bad header row") << QStringList{"--import", file, "--customer", "甲", "--handler",
                                                   "乙", "--header-row", "0"}
                                    << "--header-row “0”不是大于 0 的行号。";
    QTest::newRow("species map without a name")
        << QStringList{"--import", file, "--customer", "甲", "--handler", "乙", "--species-map",
                       "Douglas Fir"}
        << "--species-map 中的“Douglas Fir”应写成 码单中的材种=本公司的材种，例如 \"Douglas Fir=花旗松\"。";
}

void TestImportCommand::usageErrorsAreOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = tesvane(arguments);
    QCOMPARE(run.exitCode, 2);
    if (arguments.contains("--import"))
        QCOMPARE(run.err, "tesvane: " + reason + "\n用 --help 查看用法。\n");
    else
        QVERIFY2(run.err.startsWith("tesvane: " + reason + "\n"), qPrintable(run.err));
    QVERIFY(!QFile::exists(m_database));
}

void TestImportCommand::theSameListTwiceNeedsAgain()
{
    const QStringList import{"--import", test::importFixture("packing-en.xlsx"), "--customer", "甲",
                             "--handler", "乙"};
    const Run first = tesvane(import);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    // The same list again: refused, nothing saved.
    const Run again = tesvane(import);
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("该码单已导入为订单 %1。要再导入一次，请加 --again。")
                                    .arg(first.out.trimmed())),
             qPrintable(again.err));
    QCOMPARE(scalar("SELECT count(*) FROM [码单表]").toInt(), 1);
    const Run asked = tesvane(import + QStringList{"--again"});
    QVERIFY2(asked.exitCode == 0, qPrintable(asked.err));
    QCOMPARE(scalar("SELECT count(*) FROM [码单表]").toInt(), 2);
}

void TestImportCommand::listsTheOptionsReadAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    // The line's species|length|diameter|pieces as SQLite writes them, or
    // a part of the error.
    QTest::addColumn<QString>("stored");
    const QByteArray headed = "PACKING LIST,,,\nVessel: Pacific Star,,,\nSpecies,Length (m),Diameter (cm),Pcs\n"
                              "Douglas Fir,4,20,2\n";
    QTest::newRow("--header-row") << headed << QStringList{"--header-row", "3"} << 0
                                  << "Douglas Fir|4.0|20|2";
    QTest::newRow("--columns under headings")
        << headed << QStringList{"--columns", "species=A,length=B,diameter=C,pieces=D"} << 0
        << "Douglas Fir|4.0|20|2";
    QTest::newRow("--species-map") << headed
                                   << QStringList{"--species-map", "Douglas Fir=花旗松"} << 0
                                   << "花旗松|4.0|20|2";
    const QByteArray twice = "材种,长度,径级,长度,根数\n红松,4,20,6,2\n";
    QTest::newRow("two length columns") << twice << QStringList() << 1
                                        << "长度有 2 列标题相同（B、D），取了 B 列。";
    QTest::newRow("two length columns named")
        << twice << QStringList{"--columns", "species=A,length=D,diameter=C,pieces=E"} << 0
        << "红松|6.0|20|2";
}

void TestImportCommand::listsTheOptionsReadAsTheyAre()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, stored);
    const QString path = m_dir->filePath("list.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    const Run run = tesvane(QStringList{"--import", path, "--customer", "甲", "--handler", "乙"} + options);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY2(run.err.contains(stored) && run.err.contains("--columns"), qPrintable(run.err));
        QCOMPARE(scalar("SELECT count(*) FROM [码单表]").toInt(), 0);
        return;
    }
    QCOMPARE(scalar("SELECT [材种] || '|' || [长] || '|' || [径] || '|' || [根] FROM [详单表]").toString(),
             stored);
    QCOMPARE(scalar("SELECT [材种] FROM [来货码单表]").toString(), stored.section(u'|', 0, 0));
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_import_command.moc"
