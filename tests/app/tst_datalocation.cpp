// Where the order database lives: beside the build in the current folder, or
// in the user's data folder once the program is installed.
#include "app/DataLocation.h"
#include "app/StartOptions.h"

#include <QtTest>

using namespace tesvane;

namespace {

const QString menuEntry = QStringLiteral("share/applications/org.tesvane.tesvane.desktop");

bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestDataLocation : public QObject
{
    Q_OBJECT

private slots:
    void installedLayout_data();
    void installedLayout();
    void startOptionsNameAndUseTheDefault();
    void userDataFolderIsMadeOnlyForItsOwnDatabase();
};

void TestDataLocation::installedLayout_data()
{
    QTest::addColumn<QString>("program");   // relative to a fresh folder
    QTest::addColumn<QStringList>("files"); // made there besides the program
    QTest::addColumn<QStringList>("links"); // "link=target" pairs
    QTest::addColumn<bool>("installed");

    QTest::newRow("build folder") << "build/tesvane" << QStringList{} << QStringList{} << false;
    QTest::newRow("package prefix") << "usr/bin/tesvane" << QStringList{"usr/" + menuEntry}
                                    << QStringList{} << true;
    QTest::newRow("any other prefix") << "opt/tv/bin/tesvane" << QStringList{"opt/tv/" + menuEntry}
                                      << QStringList{} << true;
    QTest::newRow("copied out of the prefix") << "home/bin/tesvane" << QStringList{"usr/" + menuEntry}
                                              << QStringList{} << false;
    QTest::newRow("another program's entry")
        << "usr/bin/tesvane" << QStringList{"usr/share/applications/other.desktop"} << QStringList{}
        << false;
    // Merged /usr: /bin is a link to /usr/bin, and the entry is only under /usr.
    QTest::newRow("started through a linked folder")
        << "bin/tesvane" << QStringList{"usr/" + menuEntry} << QStringList{"bin=usr/bin"} << true;
    QTest::newRow("missing program") << "usr/bin/none" << QStringList{"usr/" + menuEntry}
                                     << QStringList{} << false;
}

void TestDataLocation::installedLayout()
{
    QFETCH(QString, program);
    QFETCH(QStringList, files);
    QFETCH(QStringList, links);
    QFETCH(bool, installed);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &file : files)
        QVERIFY(writeFile(root.filePath(file)));
    for (const QString &pair : links) {
        const QStringList parts = pair.split('=');
        QVERIFY(QDir().mkpath(root.filePath(parts[1])));
        QVERIFY(QFile::link(root.filePath(parts[1]), root.filePath(parts[0])));
    }
    const QString programFile = root.filePath(program);
    if (!program.endsWith("/none"))
        QVERIFY(writeFile(programFile));

    QCOMPARE(app::isInstalledProgram(programFile), installed);
    const QString userData = root.filePath("home/.local/share/Tesvane");
    QCOMPARE(app::defaultDatabasePath(programFile, userData),
             installed ? userData + "/db.sqlite" : QString("db.sqlite"));
}

void TestDataLocation::startOptionsNameAndUseTheDefault()
{
    const QString installedDefault = "/home/li/.local/share/Tesvane/db.sqlite";
    const app::StartOptions plain = app::parseStartOptions({"tesvane"}, installedDefault);
    QCOMPARE(plain.databasePath, installedDefault);
    // The help wraps long words; the path must be there once blanks are gone.
    QVERIFY2(plain.helpText.simplified().remove(' ').contains(QStringLiteral("（默认：%1）").arg(installedDefault)),
             qPrintable(plain.helpText));

    const app::StartOptions fromBuild = app::parseStartOptions({"tesvane"}, "db.sqlite");
    QCOMPARE(fromBuild.databasePath, QString("db.sqlite"));
    QVERIFY2(fromBuild.helpText.simplified().remove(' ').contains(QStringLiteral("默认：当前文件夹中的db.sqlite")),
             qPrintable(fromBuild.helpText));

    const app::StartOptions given =
        app::parseStartOptions({"tesvane", "--database", "x.sqlite"}, installedDefault);
    QCOMPARE(given.databasePath, QString("x.sqlite"));
}

void TestDataLocation::userDataFolderIsMadeOnlyForItsOwnDatabase()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString folder = home.filePath("Tesvane");
    QCOMPARE(app::userDataFolder(), folder);

    app::makeUserDataFolderFor(home.filePath("elsewhere/x.sqlite"));
    QVERIFY(!QFileInfo::exists(home.filePath("elsewhere")));
    QVERIFY(!QFileInfo::exists(folder));

    app::makeUserDataFolderFor(folder + "/db.sqlite");
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(folder + "/db.sqlite")); // the database opens it
    qunsetenv("XDG_DATA_HOME");
}

QTEST_GUILESS_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
