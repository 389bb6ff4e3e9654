// The built program reports the version the project sets in its top
// CMakeLists.txt, so a release cannot go out calling itself version 0 (which
// would be offered every update).
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class ProgramVersionTest : public QObject
{
    Q_OBJECT

private slots:
    void versionIsTheProjectVersion()
    {
        QFile lists(qEnvironmentVariable("TESVANE_SOURCE_DIR") + QStringLiteral("/CMakeLists.txt"));
        QVERIFY2(lists.open(QIODevice::ReadOnly), qPrintable(lists.fileName()));
        const QRegularExpression project(QStringLiteral(R"(project\(\s*tesvane\s+VERSION\s+([0-9.]+))"));
        const QRegularExpressionMatch match = project.match(QString::fromUtf8(lists.readAll()));
        QVERIFY2(match.hasMatch(), "no project(tesvane VERSION ...) in CMakeLists.txt");
        const QString version = match.captured(1);
        QCOMPARE(version.count(QLatin1Char('.')), 3); // major.minor.patch.build

        QProcess program;
        program.start(qEnvironmentVariable("TESVANE_BUILD_DIR") + QStringLiteral("/tesvane"),
                      {QStringLiteral("--version")});
        QVERIFY2(program.waitForFinished(60000), qPrintable(program.errorString()));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QStringLiteral("tesvane %1\n").arg(version));
    }
};

QTEST_GUILESS_MAIN(ProgramVersionTest)
#include "test_program_version.moc"
