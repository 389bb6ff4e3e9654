// The main window's update: the button, the worker reporting into the status
// bar and progress bar, the start-up check, and the restart on the timer.
#include "TestSupport.h"
#include "UpdateServer.h"
#include "app/OrderListModel.h"
#include "app/TForm1.h"
#include "update/window/UpdateController.h"
#include "update/UpdateTexts.h"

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
    void noServerSaysWhereToSetIt();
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

    app::TForm1 window(database.db());
    window.setUpdateSettings(settingsFor(program.path()));
    window.Timer1->stop(); // ticked by hand below
    window.show();
    window.btn_gx->click();

    QTRY_COMPARE_WITH_TIMEOUT(window.statusPanel1->text(), update::texts::succeeded, 10000);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().caption, QString("更新提示"));
    QCOMPARE(recorder.messages().first().text, QString("远程有更新文件，是否更新?"));
    QVERIFY(window.ProgressBar1->isVisible());
    QCOMPARE(window.ProgressBar1->maximum(), 2);
    QCOMPARE(window.ProgressBar1->value(), 2);
    QCOMPARE(filesBelow(program.filePath("update")), (QStringList{"a.dll", "tesvane"}));

    // The timer starts the replacement: the script lands in the current
    // folder and the window closes.
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    window.Timer1Timer();
    QDir::setCurrent(before);
    QVERIFY(!window.isVisible());
    const QByteArray script = readFile(work.filePath(".delme.sh"));
    QVERIFY2(script.contains(QString("kill -0 %1 ").arg(QCoreApplication::applicationPid()).toUtf8()),
             script.constData());
    QVERIFY(script.contains(program.filePath("tesvane").toUtf8()));
    // The request was taken: a second tick does nothing.
    QVERIFY(!window.updater()->takeRestart());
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
    QCOMPARE(window.statusPanel1->text(), update::texts::withdrawn);
    QCOMPARE(window.listModel()->rowCount(), 1);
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

void TestUpdateWindow::closingTheWindowStopsTheWorker()
{
    const QByteArray newProgram = "new";
    m_server->publish("tesvane", newProgram);
    m_server->publishList("[mainfile]\nversion=99\nsha256="
                          + UpdateServer::sha256(newProgram).toLatin1() + "\n");
    TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    QTemporaryDir program;
    MessageRecorder recorder;
    {
        app::TForm1 window(database.db());
        window.Timer1->stop();
        window.setUpdateSettings(settingsFor(program.path()));
        QVERIFY(window.updater()->checkAndDownload());
        // The worker now waits for its question on this thread; the window
        // goes away before answering it.
    }
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(filesBelow(program.filePath("update")), QStringList{"prod____.ini"});
}

void TestUpdateWindow::noServerSaysWhereToSetIt()
{
    TempDatabase database;
    QVERIFY2(database.isOpen(), qPrintable(database.error()));
    QTemporaryDir program;
    MessageRecorder recorder;
    app::TForm1 window(database.db());
    update::UpdateSettings values = settingsFor(program.path());
    values.baseUrl.clear();
    values.settingsFile = "/home/li/.config/Tesvane/tesvane.ini";
    window.setUpdateSettings(values);
    const QString told = QStringLiteral("尚未设置更新服务器，无法检查更新。"
                                        "请在设置文件“/home/li/.config/Tesvane/tesvane.ini”中填写更新服务器的网址。");

    // At start the status bar says it (whole on hovering), without a box.
    window.FormCreate();
    QCOMPARE(window.statusPanel1->text(), told);
    QCOMPARE(window.statusPanel1->toolTip(), told);
    QCOMPARE(recorder.texts(), QStringList());

    // Asked for with 更新, a box says it too.
    window.show();
    window.btn_gx->click();
    QCOMPARE(recorder.texts(), QStringList{told});
    QCOMPARE(recorder.messages().first().kind, ui::MessageKind::Information);
    QVERIFY(window.btn_gx->isEnabled());
}

QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"
