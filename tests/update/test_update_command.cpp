// "tesvane --config FILE --update": the built program, copied into a
// throw-away program folder, updates itself without a window.
#include "UpdateServer.h"
#include "update/UpdateTexts.h"

#include <QtTest>

using namespace tesvane;
using namespace tesvane::test;

class TestUpdateCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void update_data();
    void update();

private:
    std::unique_ptr<UpdateServer> m_server;
};

void TestUpdateCommand::initTestCase()
{
    m_server = std::make_unique<UpdateServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void TestUpdateCommand::update_data()
{
    QTest::addColumn<QString>("version"); // offered by the list
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<bool>("withServer");
    QTest::addColumn<QString>("programFolder"); // in the sandbox
    QTest::addColumn<QByteArray>("guide"); // what the server holds as docs/guide.txt
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastLine"); // CONFIG stands for the settings file
    const QByteArray guide = "the guide";
    QTest::newRow("update installed") << "99" << true << true << "prog" << guide << 0 << QString();
    QTest::newRow("a file fails its hash")
        << "99" << true << true << "prog" << QByteArray("altered guide") << 1
        << update::texts::stopped("docs/guide.txt", update::texts::reasons::hashMismatch);
    QTest::newRow("already newest") << "2.2" << true << true << "prog" << guide << 1 << update::texts::upToDate;
    QTest::newRow("no key in settings") << "99" << false << true << "prog" << guide << 2 << update::texts::noPublicKey;
    QTest::newRow("no server in settings")
        << "99" << true << false << "prog" << guide << 2
        << QString("尚未设置更新服务器，无法检查更新。请在设置文件“CONFIG”中填写更新服务器的网址。");
    // Laid out as a package installs it, beside its menu entry: the package
    // manager owns the files.
    QTest::newRow("installed by a package") << "99" << true << true << "usr/bin" << guide << 1
                                            << QString("本程序由软件包安装，请用软件包管理器更新。");
}

void TestUpdateCommand::update()
{
    QFETCH(QString, version);
    QFETCH(bool, withKey);
    QFETCH(bool, withServer);
    QFETCH(QString, programFolder);
    QFETCH(QByteArray, guide);
    QFETCH(int, exitCode);
    QFETCH(QString, lastLine);

    const QByteArray newProgram = "#!/bin/sh\necho new\n";
    m_server->publish("tesvane", newProgram);
    m_server->publish("readme.txt", "read me");
    m_server->publish("docs/guide.txt", guide);
    m_server->publishList("[mainfile]\nversion=" + version.toLatin1() + "\nsha256="
                          + UpdateServer::sha256(newProgram).toLatin1() + "\n[readme.txt]\nsha256="
                          + UpdateServer::sha256("read me").toLatin1() + "\n[docs/guide.txt]\nsha256="
                          + UpdateServer::sha256("the guide").toLatin1() + "\n");

    QTemporaryDir sandbox;
    const QString program = sandbox.filePath(programFolder);
    const QString work = sandbox.filePath("work");
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(work));
    if (programFolder == "usr/bin")
        QVERIFY(writeFile(sandbox.filePath("usr/share/applications/org.tesvane.tesvane.desktop"),
                          "[Desktop Entry]\n"));
    const QString built = qEnvironmentVariable("TESVANE_BUILD_DIR") + "/tesvane";
    QVERIFY(QFile::copy(built, program + "/tesvane"));
    const QByteArray oldProgram = readFile(program + "/tesvane");
    const QString config = sandbox.filePath("tesvane.ini");
    {
        QSettings settings(config, QSettings::IniFormat);
        if (withServer)
            settings.setValue("update/base-url", m_server->baseUrl());
        if (withKey)
            settings.setValue("update/public-key", m_server->publicKeyBase64());
    }

    QProcess run;
    run.setWorkingDirectory(work);
    run.start(program + "/tesvane", {"--config", config, "--update"});
    QVERIFY(run.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(run.exitCode(), exitCode);
    if (exitCode != 0) {
        QCOMPARE(lines.value(lines.size() - 1), QString(lastLine).replace("CONFIG", config));
        QCOMPARE(readFile(program + "/tesvane"), oldProgram);
        // Nothing installed, no script; at most the list waits in the
        // update folder (a package install gets not even that).
        QCOMPARE(filesBelow(program), QStringList{"tesvane"} + (filesBelow(program + "/update").isEmpty()
                                                                     ? QStringList()
                                                                     : QStringList{"update/prod____.ini"}));
        QCOMPARE(filesBelow(work), QStringList()); // no replacement script
        return;
    }
    QVERIFY2(lines.contains("进度 3/3"), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("总共需更新文件数:3,已更新文件数:3"));
    // The script installs once the program has ended, and starts nothing.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(program + "/tesvane"), newProgram, 10000);
    QTRY_VERIFY(!QFile::exists(work + "/.delme.sh"));
    QCOMPARE(readFile(program + "/readme.txt"), QByteArray("read me"));
    QCOMPARE(readFile(program + "/docs/guide.txt"), guide);
    QCOMPARE(filesBelow(program + "/update"), QStringList());
}

QTEST_GUILESS_MAIN(TestUpdateCommand)
#include "test_update_command.moc"
