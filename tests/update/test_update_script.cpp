// The replacement script: the Windows text line by line, and the Unix script
// started for real on a throw-away program folder.
#include "UpdateServer.h"
#include "update/ReplacementScript.h"

#include <QDir>
#include <QSet>
#include <QtTest>

using namespace tesvane::update;
using namespace tesvane::test;

namespace {

// True once the script started in `folder` sits in its wait for the old
// program: the shell running .delme.sh there has a sleep of its own running.
bool scriptIsWaiting(const QString &folder)
{
    const QString place = QFileInfo(folder).canonicalFilePath();
    QSet<qint64> scripts;
    QList<std::pair<qint64, QByteArray>> parentAndName;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!numeric || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        parentAndName.append({line.mid(close + 2).split(' ').value(1).toLongLong(),
                              line.mid(open + 1, close - open - 1)});
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(".delme.sh")
            && QFileInfo(QStringLiteral("/proc/%1/cwd").arg(entry)).canonicalFilePath() == place)
            scripts.insert(pid);
    }
    for (const auto &[parent, name] : std::as_const(parentAndName)) {
        if (name == "sleep" && scripts.contains(parent))
            return true;
    }
    return false;
}

} // namespace

class TestUpdateScript : public QObject
{
    Q_OBJECT
private slots:
    void windowsText_data();
    void windowsText();
    void unixScriptInstallsAndRestarts();
};

void TestUpdateScript::windowsText_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QStringList>("nested");
    QTest::addColumn<QStringList>("lines");
    const QStringList head{
        "@echo off",
        ":loop",
        R"(del "C:\Program Files\Tes 100%%\tesvane.exe")",
        R"(if exist "C:\Program Files\Tes 100%%\tesvane.exe" goto loop)",
        "ping 127.0.0.1 -n 1 -w 5000 > nul",
        R"(move /y "C:\Program Files\Tes 100%%\update\*.*" "C:\Program Files\Tes 100%%\")",
    };
    const QString pause = "ping 127.0.0.1 -n 1 -w 2000 > nul";
    QTest::newRow("window") << true << QStringList()
                            << head + QStringList{pause, R"("C:\Program Files\Tes 100%%\tesvane2.exe")",
                                                  R"(del ".delme.bat")"};
    QTest::newRow("command line") << false << QStringList() << head + QStringList{pause, R"(del ".delme.bat")"};
    // Files in sub-folders go to the same sub-folders, made when missing.
    QTest::newRow("sub-folders")
        << false << QStringList{"docs/guide.txt", "lang/zh/a b.qm"}
        << head + QStringList{
               R"(if not exist "C:\Program Files\Tes 100%%\docs\" mkdir "C:\Program Files\Tes 100%%\docs")",
               R"(move /y "C:\Program Files\Tes 100%%\update\docs\guide.txt" "C:\Program Files\Tes 100%%\docs\guide.txt")",
               R"(if not exist "C:\Program Files\Tes 100%%\lang\zh\" mkdir "C:\Program Files\Tes 100%%\lang\zh")",
               R"(move /y "C:\Program Files\Tes 100%%\update\lang\zh\a b.qm" "C:\Program Files\Tes 100%%\lang\zh\a b.qm")",
               pause, R"(del ".delme.bat")"};
}

void TestUpdateScript::windowsText()
{
    QFETCH(bool, restart);
    QFETCH(QStringList, nested);
    QFETCH(QStringList, lines);
    ReplacementPaths paths;
    paths.programFile = "C:/Program Files/Tes 100%/tesvane.exe";
    paths.programFolder = "C:/Program Files/Tes 100%";
    paths.updateFolder = "C:/Program Files/Tes 100%/update";
    paths.mainProgramPath = "C:/Program Files/Tes 100%/tesvane2.exe";
    paths.startNewProgram = restart;
    paths.nestedFiles = nested;
    const QString text = replacementScriptText(ScriptKind::WindowsBatch, paths);
    QVERIFY(text.endsWith("\r\n"));
    QCOMPARE(text.count("\n"), text.count("\r\n"));
    QCOMPARE(text.chopped(2).split("\r\n"), lines);
    QCOMPARE(replacementScriptName(ScriptKind::WindowsBatch), QString(".delme.bat"));
}

void TestUpdateScript::unixScriptInstallsAndRestarts()
{
#ifdef Q_OS_WIN
    QSKIP("the Unix script runs on Unix");
#endif
    QTemporaryDir sandbox;
    // Blanks and a quote in the folder name must survive the shell.
    const QString program = sandbox.filePath("my 'prog' $HOME");
    const QString update = program + "/update";
    const QString work = sandbox.filePath("work");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(writeFile(program + "/old-tesvane", "old program"));
    QVERIFY(writeFile(program + "/keep.txt", "kept"));
    QVERIFY(writeFile(program + "/lib.so", "old lib"));
    // The new program leaves a marker with its working folder when started.
    const QByteArray newProgram = "#!/bin/sh\npwd > started.txt\n";
    QVERIFY(writeFile(update + "/tesvane", newProgram));
    QVERIFY(QFile::setPermissions(update + "/tesvane", QFile::permissions(update + "/tesvane")
                                                            | QFile::ExeOwner));
    QVERIFY(writeFile(update + "/lib.so", "new lib"));
    QVERIFY(writeFile(update + "/docs/it's here.txt", "new guide"));
    QVERIFY(writeFile(update + "/lang/zh/a.qm", "new language"));
    QVERIFY(writeFile(program + "/lang/zh/a.qm", "old language"));

    // The "old program" runs until the test ends it; the script must wait for it.
    QProcess oldProcess;
    oldProcess.start("sleep", {"600"});
    QVERIFY(oldProcess.waitForStarted());
    ReplacementPaths paths;
    paths.programFile = program + "/old-tesvane";
    paths.programFolder = program;
    paths.updateFolder = update;
    paths.mainProgramPath = program + "/tesvane";
    paths.processId = oldProcess.processId();
    QCOMPARE(writeAndStartReplacement(work, paths), QString());
    QVERIFY(QFile::exists(work + "/.delme.sh"));

    QTRY_VERIFY_WITH_TIMEOUT(scriptIsWaiting(work), 10000);
    QCOMPARE(readFile(program + "/lib.so"), QByteArray("old lib"));
    QVERIFY(QFile::exists(program + "/old-tesvane"));
    oldProcess.kill();
    QVERIFY(oldProcess.waitForFinished(5000));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + "/started.txt"), 10000);
    QCOMPARE(readFile(program + "/started.txt").trimmed(), program.toUtf8());
    QTRY_VERIFY(!QFile::exists(work + "/.delme.sh"));
    QCOMPARE(filesBelow(program), (QStringList{"docs/it's here.txt", "keep.txt", "lang/zh/a.qm", "lib.so",
                                               "started.txt", "tesvane"}));
    QCOMPARE(readFile(program + "/docs/it's here.txt"), QByteArray("new guide"));
    QCOMPARE(readFile(program + "/lang/zh/a.qm"), QByteArray("new language"));
    QCOMPARE(readFile(program + "/lib.so"), QByteArray("new lib"));
    QCOMPARE(readFile(program + "/tesvane"), newProgram);
    QCOMPARE(filesBelow(work), QStringList());
}

QTEST_GUILESS_MAIN(TestUpdateScript)
#include "test_update_script.moc"
