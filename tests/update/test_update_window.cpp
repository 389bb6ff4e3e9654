// The main window's update: the button, the check and the worker reporting
// into the status bar and progress bar off the window's thread, the start-up
// check once the window is shown, and the restart when the worker asks.
#include "TestSupport.h"
#include "UpdateServer.h"
#include "app/OrderListModel.h"
#include "app/TForm1.h"
#include "update/window/UpdateController.h"
#include "update/UpdateTexts.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace tesvane;
using namespace tesvane::test;

class TestUpdateWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void updateButtonDownloadsAndRestarts();
    void startupCheckFailureStillOpensTheList();
    void packageInstallationOffersNoUpdate();
    void closingTheWindowStopsTheWorker_data();
    void closingTheWindowStopsTheWorker();

private:
    update::UpdateSettings settingsFor(const QString &programFolder) const;
    std::unique_ptr<UpdateServer> m_server;
};

void TestUpdateWindow::initTestCase()
{
    m_server = std::make_unique<UpdateServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

update::UpdateSettings TestUpdateWindow::settingsFor(const QString &programFolder) const
{
    update::UpdateSettings values;
    values.baseUrl = m_server->baseUrl();
    values.publicKey = m_server->publicKeyBase64();
    values.programFile = programFolder + "/tesvane";
    values.timeoutMs = 5000;
    return values;
}

void TestUpdateWindow::updateButtonDownloadsAndRestarts()
{
    const QByteArray newProgram = "#!/bin/sh\n";
    m_server->publish("tesvane", newProgram);
    m_server->publish("a.dll", "a");
    m_server->publishList("[mainfile]\nversion=99\nsha256=" + UpdateServer::sha256(newProgram).toLatin1()
                          + "\n[a.dll]\nsha256=" + UpdateServer::sha256("a").toLatin1() + "\n");
    TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    QTemporaryDir program;
    QVERIFY(writeFile(program.filePath("tesvane"), "old"));
    MessageRecorder recorder; // answers the question with OK

    // The replacement script lands in the current folder.
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    const auto restoreFolder = qScopeGuard([&] { QDir::setCurrent(before); });

    app::TForm1 window(database.db());
    window.setUpdateSettings(settingsFor(program.path()));
    QSignalSpy restarts(window.updater(), &update::UpdateController::restartRequested);
    window.show();
    window.btn_gx->click();
    QVERIFY(!window.btn_gx->isEnabled()); // until the check has answered

    QTRY_COMPARE_WITH_TIMEOUT(window.statusPanel1->text(), update::texts::succeeded, 10000);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().caption, QString("更新提示"));
    QCOMPARE(recorder.messages().first().text, QString("远程有更新文件，是否更新?"));
    QVERIFY(!window.ProgressBar1->isHidden()); // the window may have closed already
    QCOMPARE(window.ProgressBar1->maximum(), 2);
    QCOMPARE(window.ProgressBar1->value(), 2);
    QCOMPARE(filesBelow(program.filePath("update")), (QStringList{"a.dll", "tesvane"}));

    QVERIFY(window.btn_gx->isEnabled());

    // The worker's request starts the replacement and the window closes.
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(restarts.size(), 1);
    const QByteArray script = readFile(work.filePath(".delme.sh"));
    QVERIFY2(script.contains(QString("kill -0 %1 ").arg(QCoreApplication::applicationPid()).toUtf8()),
             script.constData());
    QVERIFY(script.contains(program.filePath("tesvane").toUtf8()));
}

void TestUpdateWindow::startupCheckFailureStillOpensTheList()
{
    TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    QVERIFY(database.addOrder("原木订单", "YM20261201000000001", "李四"));
    QTemporaryDir program;
    MessageRecorder recorder;
    app::TForm1 window(database.db());
    update::UpdateSettings values = settingsFor(program.path());
    values.baseUrl = "http://127.0.0.1:1/"; // nobody answers
    window.setUpdateSettings(values);
    window.FormCreate();
    // The list is there at once; the check waits for the window to show.
    QCOMPARE(window.listModel()->rowCount(), 1);
    QVERIFY(!window.updater()->isChecking());
    QSignalSpy finished(window.updater(), &update::UpdateController::checkFinished);
    window.show();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(window.statusPanel1->text(), update::texts::withdrawn);
    QVERIFY(recorder.messages().isEmpty());
    QVERIFY(!window.updater()->isDownloading());
}

void TestUpdateWindow::packageInstallationOffersNoUpdate()
{
    const QByteArray newProgram = "#!/bin/sh\n";
    m_server->publish("tesvane", newProgram);
    m_server->publishList("[mainfile]\nversion=99\nsha256=" + UpdateServer::sha256(newProgram).toLatin1()
                          + "\n");
    TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    QTemporaryDir program;
    QVERIFY(writeFile(program.filePath("tesvane"), "old"));
    MessageRecorder recorder;
    app::TForm1 window(database.db());
    update::UpdateSettings values = settingsFor(program.path());
    values.installedByPackage = true;
    window.setUpdateSettings(values);
    window.show();
    window.btn_gx->click();

    QCOMPARE(window.statusPanel1->text(), QString("本程序由软件包安装，请用软件包管理器更新。"));
    QVERIFY(recorder.messages().isEmpty()); // no question: nothing is offered
    QVERIFY(!window.updater()->isDownloading());
    QCOMPARE(filesBelow(program.path()), QStringList{"tesvane"});
    QCOMPARE(readFile(program.filePath("tesvane")), QByteArray("old"));
}

// The window goes away while the check still runs, or once the worker has
// started and waits for the answer to its question: nothing hangs and no
// program file arrives.
void TestUpdateWindow::closingTheWindowStopsTheWorker_data()
{
    QTest::addColumn<bool>("afterCheck");
    QTest::newRow("during the check") << false;
    QTest::newRow("while the worker asks") << true;
}

void TestUpdateWindow::closingTheWindowStopsTheWorker()
{
    QFETCH(bool, afterCheck);
    const QByteArray newProgram = "new";
    m_server->publish("tesvane", newProgram);
    m_server->publishList("[mainfile]\nversion=99\nsha256="
                          + UpdateServer::sha256(newProgram).toLatin1() + "\n");
    TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    QTemporaryDir program;
    MessageRecorder recorder;
    recorder.answerNext(false); // should the question get shown after all
    {
        app::TForm1 window(database.db());
        window.setUpdateSettings(settingsFor(program.path()));
        QSignalSpy finished(window.updater(), &update::UpdateController::checkFinished);
        QVERIFY(window.updater()->checkAndDownload());
        if (afterCheck) {
            QVERIFY(finished.wait(10000));
            QCOMPARE(finished.first().first().toBool(), true);
            QVERIFY(window.updater()->isDownloading());
        }
    }
    QVERIFY(!QFile::exists(program.filePath("update/tesvane")));
}

QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"
