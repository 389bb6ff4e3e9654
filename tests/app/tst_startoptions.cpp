// The command line: what each start asks for, and the usage errors the
// program refuses with exit code 2 before anything is opened.
#include "TestSupport.h"
#include "app/StartOptions.h"

#include <QProcess>
#include <QtTest>

using namespace tesvane;

namespace {

const QString combined = QStringLiteral("--export-sheet、--update、--stats、--statement、--backup 和 "
                                        "--restore 不能同时使用。");

} // namespace

class StartOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // part of the usage error; empty: accepted
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");

        QTest::newRow("nothing: the window") << QStringList{} << "" << false << false;
        QTest::newRow("--help") << QStringList{"--help"} << "" << true << false;
        QTest::newRow("-h") << QStringList{"-h"} << "" << true << false;
        QTest::newRow("--version") << QStringList{"--version"} << "" << false << true;
        QTest::newRow("-v") << QStringList{"-v"} << "" << false << true;
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "未知的选项 --frobnicate"
                                        << false << false;
        QTest::newRow("value missing") << QStringList{"--database"} << "选项 --database 缺少值" << false
                                       << false;
        QTest::newRow("a stray argument") << QStringList{"db.sqlite"} << "多余的参数“db.sqlite”"
                                          << false << false;
        QTest::newRow("an option twice")
            << QStringList{"--database", "a.sqlite", "--database", "b.sqlite"}
            << "选项 --database 只能给一次" << false << false;
        QTest::newRow("a flag twice") << QStringList{"--stats", "--stats"} << "选项 --stats 只能给一次"
                                      << false << false;
        QTest::newRow("--scales twice")
            << QStringList{"--compare-scales", "YM1", "--scales", "jas", "--scales", "gost"}
            << "选项 --scales 只能给一次" << false << false;
        QTest::newRow("--handler twice")
            << QStringList{"--import", "a.csv", "--customer", "甲", "--handler", "乙", "--handler", "丙"}
            << "选项 --handler 只能给一次" << false << false;
        QTest::newRow("-h and --help") << QStringList{"-h", "--help"} << "选项 --help 只能给一次" << false
                                       << false;
        QTest::newRow("--stats for an empty customer")
            << QStringList{"--stats", "--customer", ""} << "--customer 需要客户名称" << false << false;

        QTest::newRow("--output alone")
            << QStringList{"--output", "x.pdf"}
            << "--output 只用于 --export-sheet、--statement、--compare-scales 或 --backup" << false << false;
        QTest::newRow("--output with --stats")
            << QStringList{"--stats", "--output", "x.pdf"}
            << "--output 只用于 --export-sheet、--statement、--compare-scales 或 --backup" << false << false;
        QTest::newRow("--export-sheet without --output")
            << QStringList{"--export-sheet", "YM1"} << "--export-sheet 需要订单编号和 --output FILE"
            << false << false;
        QTest::newRow("--export-sheet without a number")
            << QStringList{"--export-sheet", "", "--output", "x.pdf"}
            << "--export-sheet 需要订单编号和 --output FILE" << false << false;
        QTest::newRow("--export-sheet with --output")
            << QStringList{"--export-sheet", "YM1", "--output", "x.pdf"} << "" << false << false;
        QTest::newRow("--backup with --output") << QStringList{"--backup", "--output", "b.sqlite"} << ""
                                                << false << false;
        QTest::newRow("--restore without a file") << QStringList{"--restore", ""} << "--restore 需要一个备份文件"
                                                  << false << false;
        QTest::newRow("--from without --stats")
            << QStringList{"--from", "2026-12-01"} << "--from 只用于 --stats 或 --statement"
            << false << false;

        QTest::newRow("--stats with --backup") << QStringList{"--stats", "--backup"} << combined << false << false;
        QTest::newRow("--export-sheet with --update")
            << QStringList{"--export-sheet", "YM1", "--output", "x.pdf", "--update"} << combined << false << false;
        QTest::newRow("--backup with --restore")
            << QStringList{"--backup", "--restore", "old.sqlite"} << combined << false << false;
        QTest::newRow("--serve-yard with a port and an address")
            << QStringList{"--serve-yard", "--listen", "127.0.0.1", "--port", "9000"} << "" << false << false;
        QTest::newRow("--port without --serve-yard")
            << QStringList{"--port", "9000"} << "--listen 和 --port 只用于 --serve-yard" << false << false;
        QTest::newRow("--port 0") << QStringList{"--serve-yard", "--port", "0"}
                                  << "--port 需要 1 到 65535 之间的端口号" << false << false;
        QTest::newRow("--port not a number") << QStringList{"--serve-yard", "--port", "http"}
                                             << "--port 需要 1 到 65535 之间的端口号" << false << false;
        QTest::newRow("--serve-yard with --backup") << QStringList{"--serve-yard", "--backup"}
                                                    << "--serve-yard 不能与其他命令一起使用" << false << false;
        QTest::newRow("--update with --stats") << QStringList{"--update", "--stats"} << combined << false << false;
        QTest::newRow("--stats with --statement")
            << QStringList{"--stats", "--statement", "王老板", "--output", "x.pdf"}
            << "--stats 和 --statement 不能同时使用" << false << false;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(bool, help);
        QFETCH(bool, version);
        const app::StartOptions options =
            app::parseStartOptions(QStringList{QStringLiteral("tesvane")} + arguments, QStringLiteral("db.sqlite"));
        if (error.isEmpty())
            QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
        else
            QVERIFY2(options.error.contains(error), qPrintable(options.error));
        QCOMPARE(options.showHelp, help);
        QCOMPARE(options.showVersion, version);
    }

    // The built program: help and version on standard output with exit code
    // 0, a usage error as one line and the pointer to --help on standard
    // error, exit code 2.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // standard output from its start
        QTest::addColumn<QString>("err"); // standard error from its start

        const QString version = test::projectVersion();
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "用法：tesvane [选项]\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("tesvane %1\n").arg(version) << "";
        const QString pointer = QStringLiteral("\n用 --help 查看用法。\n");
        QTest::newRow("conflict") << QStringList{"--stats", "--backup"} << 2 << ""
                                  << "tesvane: " + combined + pointer;
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "tesvane: 未知的选项 --frobnicate。" + pointer;
        QTest::newRow("missing value") << QStringList{"--output"} << 2 << ""
                                       << "tesvane: 选项 --output 缺少值。" + pointer;
    }

    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QVERIFY2(!test::projectVersion().isEmpty(), "no project version in the top CMakeLists.txt");
        QProcess process;
        process.start(qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane"), arguments);
        QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
        const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
        // A usage error is its one line and the pointer, nothing more.
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr == err, qPrintable(stdErr));
    }
};

QTEST_GUILESS_MAIN(StartOptionsTest)
#include "tst_startoptions.moc"
