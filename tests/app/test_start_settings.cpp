// A settings file that is there but cannot be read stops the program in
// every mode before a database, an output file or an update folder is
// touched; one that does not exist yet is no error.
#include "app/StartOptions.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace tesvane;

namespace {

// Makes the settings file of a case in folder; returns its path.
QString makeSettings(const QString &folder, const QString &kind)
{
    const QString path = folder + QStringLiteral("/tesvane.ini");
    QFile file(path);
    if (kind == QLatin1String("folder")) {
        QDir().mkpath(path);
    } else if (kind == QLatin1String("malformed")) {
        // a section header that is never closed
        if (file.open(QIODevice::WriteOnly))
            file.write("[database\ndriver=QPSQL\nhost=db.example\n");
    } else if (kind == QLatin1String("unreadable") || kind == QLatin1String("good")) {
        if (file.open(QIODevice::WriteOnly))
            file.write("[database]\nhost=db.example\n");
        file.close();
        if (kind == QLatin1String("unreadable"))
            file.setPermissions(QFileDevice::WriteOwner);
    }
    return path;
}

} // namespace

class StartSettingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_programFolder;
    QString m_program;

private slots:
    void initTestCase()
    {
        // A copy of its own: an update run would make its folder beside it.
        m_program = m_programFolder.filePath(QStringLiteral("tesvane"));
        QVERIFY(QFile::copy(qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane"),
                            m_program));
    }

    void opening_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // part of the message; empty: opens
        QTest::newRow("good file") << "good" << "";
        QTest::newRow("not there yet") << "missing" << "";
        QTest::newRow("a folder") << "folder" << "这是一个文件夹";
        QTest::newRow("malformed") << "malformed" << "格式错误";
        QTest::newRow("no read permission") << "unreadable" << "没有读取权限";
    }

    void opening()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = makeSettings(dir.path(), kind);
        if (kind == QLatin1String("unreadable") && QFileInfo(path).isReadable())
            QSKIP("this user reads files without read permission (root)");

        QString error;
        const auto settings = app::openProgramSettings(path, &error);
        if (!refusal.isEmpty()) {
            QVERIFY(!settings);
            QVERIFY2(error.contains(refusal) && error.contains(path), qPrintable(error));
            return;
        }
        QVERIFY2(settings, qPrintable(error));
        QCOMPARE(settings->value(QStringLiteral("database/host")).toString(),
                 kind == QLatin1String("good") ? QStringLiteral("db.example") : QString());
        // a file that was not there is made when something is saved
        settings->setValue(QStringLiteral("update/base-url"), QStringLiteral("http://127.0.0.1/"));
        settings->sync();
        QCOMPARE(settings->status(), QSettings::NoError);
        QVERIFY(QFile::exists(path));
    }

    void everyModeStopsFirst_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("kind");
        for (const char *mode : {"window", "export", "update"}) {
            for (const char *kind : {"folder", "malformed", "unreadable"})
                QTest::addRow("%s, %s", mode, kind) << QString::fromLatin1(mode) << QString::fromLatin1(kind);
        }
    }

    void everyModeStopsFirst()
    {
        QFETCH(QString, mode);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString config = makeSettings(dir.path(), kind);
        if (kind == QLatin1String("unreadable") && QFileInfo(config).isReadable())
            QSKIP("this user reads files without read permission (root)");
        const QString database = dir.filePath(QStringLiteral("db.sqlite"));
        const QString output = dir.filePath(QStringLiteral("sheet.pdf"));
        QStringList arguments{QStringLiteral("--config"), config, QStringLiteral("--database"), database};
        if (mode == QLatin1String("export"))
            arguments << QStringLiteral("--export-sheet") << QStringLiteral("YM1")
                      << QStringLiteral("--output") << output;
        else if (mode == QLatin1String("update"))
            arguments = QStringList{QStringLiteral("--config"), config, QStringLiteral("--update")};

        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.start(m_program, arguments);
        QVERIFY(program.waitForStarted());
        QString message;
        if (mode == QLatin1String("window")) {
            // The window mode shows the message in a box as well, which
            // nobody answers here: the message on standard error is enough.
            QTRY_VERIFY_WITH_TIMEOUT((message += QString::fromLocal8Bit(program.readAllStandardError()))
                                         .contains(config),
                                     30000);
            QVERIFY(program.state() == QProcess::Running);
            program.kill();
            QVERIFY(program.waitForFinished(10000));
        } else {
            QVERIFY(program.waitForFinished(30000));
            message = QString::fromLocal8Bit(program.readAllStandardError());
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 2);
        }
        QVERIFY2(message.contains(QStringLiteral("设置文件")) && message.contains(config), qPrintable(message));
        QVERIFY(!QFile::exists(database));
        QVERIFY(!QFile::exists(output));
        QVERIFY(!QFile::exists(m_programFolder.filePath(QStringLiteral("update"))));
        QCOMPARE(test::folderEntries(dir.path()), QStringList{"tesvane.ini"});
    }
};

QTEST_GUILESS_MAIN(StartSettingsTest)
#include "test_start_settings.moc"
