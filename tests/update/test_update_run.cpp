// The update check and the download run against a real HTTP server on
// 127.0.0.1, with the program in a temporary folder.
#include "TestSupport.h"
#include "UpdateServer.h"
#include "update/DownloadRun.h"
#include "update/ProgramVersion.h"
#include "update/UpdateCheck.h"
#include "update/UpdateTexts.h"

#include <QTcpServer>
#include <QtTest>

using namespace tesvane::update;
using namespace tesvane::test;

namespace {

const QByteArray oldProgram = "old program";
const QByteArray newProgram = "#!/bin/sh\necho new program\n";
const QByteArray fileA = "library a";
const QByteArray fileC = "text c";

} // namespace

class TestUpdateRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void check_data();
    void check();
    void cancelKeepsListAndDownloadsNothing();
    void downloadsMissingAndOlderFilesOnly();
    void refused_data();
    void refused();

private:
    UpdateSettings settings() const;
    QString programFolder() const { return m_sandbox->filePath("prog"); }
    QString updateFolder() const { return programFolder() + "/update"; }
    // {main}, {a}, {c} in a list stand for the SHA-256 of the served files.
    QByteArray withHashes(QByteArray list) const;
    bool runCheck(double programVersion, RecordingUi &ui);

    std::unique_ptr<UpdateServer> m_server;
    std::unique_ptr<QTemporaryDir> m_sandbox;
};

void TestUpdateRun::initTestCase()
{
    m_server = std::make_unique<UpdateServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
    m_server->publish("tesvane", newProgram);
    m_server->publish("a.dll", fileA);
    m_server->publish("c.txt", fileC);
    m_server->publish("b.dat", "b");
    m_server->publish("d.txt", "d");
    m_server->publish("lang/zh.qm", fileA);
    m_server->publish("docs/en/guide.txt", fileC);
    // What a list naming "../evil.txt" would reach on a careless client.
    m_server->publish("evil.txt", "evil");
}

void TestUpdateRun::init()
{
    m_sandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(writeFile(programFolder() + "/tesvane", oldProgram));
}

UpdateSettings TestUpdateRun::settings() const
{
    UpdateSettings values;
    values.baseUrl = m_server->baseUrl();
    values.publicKey = m_server->publicKeyBase64();
    values.programFile = programFolder() + "/tesvane";
    values.timeoutMs = 5000;
    return values;
}

QByteArray TestUpdateRun::withHashes(QByteArray list) const
{
    list.replace("{main}", UpdateServer::sha256(newProgram).toLatin1());
    list.replace("{a}", UpdateServer::sha256(fileA).toLatin1());
    list.replace("{c}", UpdateServer::sha256(fileC).toLatin1());
    list.replace("{evil}", UpdateServer::sha256("evil").toLatin1());
    return list;
}

bool TestUpdateRun::runCheck(double programVersion, RecordingUi &ui)
{
    UpdateChecker checker(settings(), programVersion, ui);
    return checker.checkupdate();
}

void TestUpdateRun::check_data()
{
    QTest::addColumn<QString>("programVersion"); // file version of the program
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("signing"); // good, none, wrong, nokey, noserver, silent
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("status");
    const QByteArray v19 = "[mainfile]\nversion=1.9\n";
    QTest::newRow("equal versions") << "1.5.0.0" << QByteArray("[mainfile]\nversion=1.5\n")
                                    << "good" << false << texts::upToDate;
    QTest::newRow("1.10 counts as 1.1") << "1.10.0.0" << v19 << "good" << true << QString();
    QTest::newRow("1.9 is not offered 1.9") << "1.9.0.0" << v19 << "good" << false << texts::upToDate;
    QTest::newRow("no version") << "1.0.0.0" << QByteArray("[mainfile]\nfilename=x\n") << "good"
                                << false << texts::upToDate;
    QTest::newRow("version not a number") << "1.0.0.0" << QByteArray("[mainfile]\nversion=new\n")
                                          << "good" << false << texts::upToDate;
    QTest::newRow("no signature") << "1.0.0.0" << v19 << "none" << false << texts::noSignature;
    QTest::newRow("wrong signature") << "1.0.0.0" << v19 << "wrong" << false << texts::badSignature;
    QTest::newRow("no key set") << "1.0.0.0" << v19 << "nokey" << false << texts::noPublicKey;
    QTest::newRow("no server") << "1.0.0.0" << v19 << "noserver" << false << texts::withdrawn;
    QTest::newRow("server never answers") << "1.0.0.0" << v19 << "silent" << false
                                          << texts::withdrawn;
}

void TestUpdateRun::check()
{
    QFETCH(QString, programVersion);
    QFETCH(QByteArray, list);
    QFETCH(QString, signing);
    QFETCH(bool, offered);
    QFETCH(QString, status);

    UpdateServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.error()));
    if (signing == "none") {
        server.publish("update.txt", list);
    } else if (signing == "wrong") {
        server.publishList(list);
        // The signed list altered on its way: the version raised.
        server.publish("update.txt", QByteArray(list).replace("1.9", "9.9"));
    } else {
        server.publishList(list);
    }
    UpdateSettings values = settings();
    values.baseUrl = server.baseUrl();
    values.publicKey = server.publicKeyBase64();
    if (signing == "nokey")
        values.publicKey.clear();
    if (signing == "noserver")
        values.baseUrl = "http://127.0.0.1:1/";
    // Takes the connection and never answers: only the time-out ends the wait.
    QTcpServer silent;
    if (signing == "silent") {
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        values.baseUrl = QString("http://127.0.0.1:%1/").arg(silent.serverPort());
        values.timeoutMs = 300;
    }

    RecordingUi ui;
    UpdateChecker checker(values, programVersionNumber(programVersion), ui);
    QCOMPARE(checker.checkupdate(), offered);
    QCOMPARE(ui.statuses, status.isEmpty() ? QStringList() : QStringList{status});
    // Only a verified list is kept, and it is kept whatever its version says.
    const bool verified = signing == "good";
    QCOMPARE(QFile::exists(values.listFile()), verified);
    if (verified)
        QCOMPARE(readFile(values.listFile()), list);
    QCOMPARE(checker.verifiedList().isEmpty(), !offered);
}

void TestUpdateRun::cancelKeepsListAndDownloadsNothing()
{
    m_server->publishList(withHashes("[mainfile]\nversion=9\nsha256={main}\n[a.dll]\nsha256={a}\n"));
    RecordingUi ui;
    UpdateChecker checker(settings(), 2.2, ui);
    QVERIFY(checker.checkupdate());
    ui.answer = false;
    const DownloadResult result = DownloadRun(settings(), checker.verifiedList(), ui).downloadfiles();
    QVERIFY(!result.complete);
    QCOMPARE(ui.questions, QStringList{texts::question});
    QVERIFY(!ui.progressShown);
    QCOMPARE(filesBelow(m_sandbox->path()), (QStringList{"prog/tesvane", "prog/update/prod____.ini"}));
}

void TestUpdateRun::downloadsMissingAndOlderFilesOnly()
{
    const QDateTime localTime(QDate(2024, 6, 1), QTime(12, 0));
    QVERIFY(writeFile(programFolder() + "/b.dat", "local b", localTime));
    QVERIFY(writeFile(programFolder() + "/c.txt", "local c", localTime));
    QVERIFY(writeFile(programFolder() + "/d.txt", "local d", localTime));
    // An earlier run's leftovers must not be installed with this one.
    QVERIFY(writeFile(updateFolder() + "/old.dll", "stale"));
    QVERIFY(writeFile(updateFolder() + "/docs/old.txt", "stale"));
    m_server->publishList(withHashes(
        "[mainfile]\nversion=9\nfilename=tesvane\nsha256={main}\n"
        "[a.dll]\ndatetime=1999-1-1\nsha256={a}\n"   // missing here: fetched whatever its date
        "[d.txt]\ndatetime=2030/1/1\nsha256={c}\n"   // unreadable date: skipped
        "[b.dat]\ndatetime=2024-6-1\nsha256={a}\n"   // same day as the local file: not later
        "[c.txt]\ndatetime=2024-06-02\nsha256={c}\n"  // later than the local file
        "[lang/zh.qm]\nsha256={a}\n"                   // into a sub-folder of its own
        "[docs/en/guide.txt]\nsha256={c}\n"));
    RecordingUi ui;
    UpdateChecker checker(settings(), 2.2, ui);
    QVERIFY(checker.checkupdate());
    const DownloadResult result = DownloadRun(settings(), checker.verifiedList(), ui).downloadfiles();

    QVERIFY(result.complete);
    QCOMPARE(result.mainProgramPath, programFolder() + "/tesvane");
    // Five files are needed; the counts follow the files that arrived.
    QCOMPARE(ui.maximum, 5);
    QCOMPARE(ui.positions, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(ui.statuses.last(), QString("总共需更新文件数:5,已更新文件数:5"));
    QVERIFY(ui.statuses.contains(texts::badDate("d.txt")));
    // The list is gone after a completed run; the local files are untouched.
    QCOMPARE(filesBelow(updateFolder()),
             (QStringList{"a.dll", "c.txt", "docs/en/guide.txt", "lang/zh.qm", "tesvane"}));
    QCOMPARE(readFile(updateFolder() + "/tesvane"), newProgram);
    QCOMPARE(readFile(updateFolder() + "/c.txt"), fileC);
    QCOMPARE(readFile(updateFolder() + "/lang/zh.qm"), fileA);
    QCOMPARE(readFile(updateFolder() + "/docs/en/guide.txt"), fileC);
    QCOMPARE(readFile(programFolder() + "/c.txt"), QByteArray("local c"));
    QVERIFY(QFileInfo(updateFolder() + "/tesvane").isExecutable());
}

void TestUpdateRun::refused_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("stale"); // an earlier run's copy in the update folder
    QTest::addColumn<int>("arrived");   // files fetched before the run stopped
    QTest::addColumn<QString>("name");  // named in the last status
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("diskSpace"); // bytes a downloaded file may have; 0: no limit
    const QByteArray main = "[mainfile]\nversion=9\nsha256={main}\n";
    QTest::newRow("main file hash wrong")
        << QByteArray("[mainfile]\nversion=9\nsha256={a}\n") << "tesvane" << 0 << "tesvane"
        << texts::reasons::hashMismatch << qint64(0);
    QTest::newRow("main file hash missing")
        << QByteArray("[mainfile]\nversion=9\n") << "tesvane" << 0 << "tesvane" << texts::reasons::noHash << qint64(0);
    QTest::newRow("main file not on the server")
        << QByteArray("[a.dll]\nsha256={a}\n[mainfile]\nversion=9\nfilename=missing-program\n"
                      "sha256={main}\n[c.txt]\nsha256={c}\n")
        << "" << 1 << "missing-program" << texts::reasons::downloadFailed({}) << qint64(0);
    QTest::newRow("other file hash wrong")
        << main + "[a.dll]\nsha256={c}\n[c.txt]\nsha256={c}\n" << "a.dll" << 1 << "a.dll"
        << texts::reasons::hashMismatch << qint64(0);
    QTest::newRow("other file hash missing")
        << main + "[a.dll]\ndatetime=2030-1-1\n" << "a.dll" << 0 << "a.dll" << texts::reasons::noHash << qint64(0);
    QTest::newRow("sub-folder file not on the server")
        << main + "[docs/guide.txt]\nsha256={c}\n" << "docs/guide.txt" << 1 << "docs/guide.txt"
        << texts::reasons::downloadFailed({}) << qint64(0);
    QTest::newRow("parent folder section")
        << main + "[../evil.txt]\nsha256={evil}\n" << "" << 0 << "../evil.txt" << texts::reasons::unsafeName << qint64(0);
    QTest::newRow("absolute section")
        << main + "[" + QDir::tempPath().toUtf8() + "/evil.txt]\nsha256={evil}\n" << "" << 0
        << QDir::tempPath() + "/evil.txt" << texts::reasons::unsafeName << qint64(0);
    QTest::newRow("parent folder main file")
        << QByteArray("[mainfile]\nversion=9\nfilename=../evil.txt\nsha256={evil}\n") << "" << 0
        << "../evil.txt" << texts::reasons::unsafeName << qint64(0);
    // The main file (28 bytes) does not fit: a cut-off file must not count.
    QTest::newRow("disk fills up")
        << main << "" << 0 << "tesvane" << texts::reasons::downloadFailed({}) << qint64(16);
}

// Whole or nothing: a needed file that cannot be had stops the run, and
// nothing of it is left to install, not even what arrived before.
void TestUpdateRun::refused()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, stale);
    QFETCH(int, arrived);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(qint64, diskSpace);

    if (!stale.isEmpty())
        QVERIFY(writeFile(updateFolder() + "/" + stale, "stale"));
    m_server->publishList(withHashes(list));
    RecordingUi ui;
    UpdateChecker checker(settings(), 2.2, ui);
    QVERIFY(checker.checkupdate());
    std::optional<FileSizeLimit> fullDisk;
    if (diskSpace > 0)
        fullDisk.emplace(diskSpace);
    const DownloadResult result = DownloadRun(settings(), checker.verifiedList(), ui).downloadfiles();
    fullDisk.reset();
    QVERIFY(!result.complete);
    QVERIFY2(ui.statuses.last().startsWith(texts::stopped(name, reason)), qPrintable(ui.statuses.join('\n')));
    QList<int> steps;
    for (int i = 1; i <= arrived; ++i)
        steps << i;
    QCOMPARE(ui.positions, steps);
    // Only the list stays for the next run; nothing beside the update
    // folder changed.
    QCOMPARE(filesBelow(updateFolder()), QStringList{"prod____.ini"});
    QCOMPARE(filesBelow(m_sandbox->path()).filter(QRegularExpression("^(?!prog/update/)")),
             QStringList{"prog/tesvane"});
    QCOMPARE(readFile(programFolder() + "/tesvane"), oldProgram);
    QVERIFY(!QFile::exists(QDir::tempPath() + "/evil.txt"));
}

QTEST_GUILESS_MAIN(TestUpdateRun)
#include "test_update_run.moc"
