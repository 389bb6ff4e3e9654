// The command line: what each start asks for, and the usage errors the
// program refuses with exit code 2 before anything is opened.
#include "TestSupport.h"
#include "app/StartOptions.h"

#include <QProcess>
#include <QtTest>

using namespace tesvane;

namespace {

const QString combined = QStringLiteral("--export-sheet, --update, --stats, --statement, --backup and "
                                        "--restore cannot be combined");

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
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "frobnicate" << false << false;
        QTest::newRow("value missing") << QStringList{"--database"} << "database" << false << false;
        QTest::newRow("a stray argument") << QStringList{"db.sqlite"} << "Unexpected argument: db.sqlite"
                                          << false << false;

        QTest::newRow("--output alone")
            << QStringList{"--output", "x.pdf"}
            << "--output is only used with --export-sheet, --statement or --backup" << false << false;
        QTest::newRow("--output with --stats")
            << QStringList{"--stats", "--output", "x.pdf"}
            << "--output is only used with --export-sheet, --statement or --backup" << false << false;
        QTest::newRow("--export-sheet without --output")
            << QStringList{"--export-sheet", "YM1"} << "--export-sheet needs an order number and --output FILE"
            << false << false;
        QTest::newRow("--export-sheet without a number")
            << QStringList{"--export-sheet", "", "--output", "x.pdf"}
            << "--export-sheet needs an order number and --output FILE" << false << false;
        QTest::newRow("--export-sheet with --output")
            << QStringList{"--export-sheet", "YM1", "--output", "x.pdf"} << "" << false << false;
        QTest::newRow("--backup with --output") << QStringList{"--backup", "--output", "b.sqlite"} << ""
                                                << false << false;
        QTest::newRow("--restore without a file") << QStringList{"--restore", ""} << "--restore needs a FILE"
                                                  << false << false;
        QTest::newRow("--from without --stats")
            << QStringList{"--from", "2026-12-01"} << "--from is only used with --stats or --statement"
            << false << false;

        QTest::newRow("--stats with --backup") << QStringList{"--stats", "--backup"} << combined << false << false;
        QTest::newRow("--export-sheet with --update")
            << QStringList{"--export-sheet", "YM1", "--output", "x.pdf", "--update"} << combined << false << false;
        QTest::newRow("--backup with --restore")
            << QStringList{"--backup", "--restore", "old.sqlite"} << combined << false << false;
        QTest::newRow("--update with --stats") << QStringList{"--update", "--stats"} << combined << false << false;
        QTest::newRow("--stats with --statement")
            << QStringList{"--stats", "--statement", "王老板", "--output", "x.pdf"}
            << "--stats and --statement cannot be combined" << false << false;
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
    // 0, a usage error with the usage on standard error and exit code 2.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // standard output from its start
        QTest::addColumn<QString>("err"); // standard error from its start

        const QString version = test::projectVersion();
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: tesvane" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("tesvane %1\n").arg(version) << "";
        QTest::newRow("conflict") << QStringList{"--stats", "--backup"} << 2 << ""
                                  << combined + QStringLiteral("\nUsage: tesvane");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "Unknown option 'frobnicate'.\nUsage: tesvane";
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
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
    }
};

QTEST_GUILESS_MAIN(StartOptionsTest)
#include "tst_startoptions.moc"
