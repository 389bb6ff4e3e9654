// The choices 材积对照 keeps in the settings file: read as a user's file may
// hold them (nothing yet, none ticked, a list written by hand, names that
// are no scale), and kept between runs (read by a new settings object).
#include "compare/CompareChoices.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using tesvane::compare::CompareChoices;

class TestCompareChoices : public QObject
{
    Q_OBJECT

private slots:
    void storedChoicesAreRead_data();
    void storedChoicesAreRead();
    void choicesAreKeptInTheFile_data();
    void choicesAreKeptInTheFile();
    void withoutSettingsTheDefaultsHold();
};

void TestCompareChoices::storedChoicesAreRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("basis");
    const QStringList defaults{"jas", "gost", "brereton"};
    QTest::newRow("nothing stored") << QByteArray("[update]\nbase-url=\n") << defaults << "";
    QTest::newRow("none ticked") << QByteArray("[scale-compare]\nticked-scales=\n")
                                 << QStringList() << "";
    QTest::newRow("one scale") << QByteArray("[scale-compare]\nticked-scales=doyle\nprice-basis=doyle\n")
                               << QStringList{"doyle"} << "doyle";
    QTest::newRow("list written by hand")
        << QByteArray("[scale-compare]\nticked-scales=doyle, jas\nprice-basis=declared\n")
        << QStringList{"doyle", "jas"} << "declared";
    QTest::newRow("unknown names left out")
        << QByteArray("[scale-compare]\nticked-scales=\"acme,doyle,gb,doyle\"\nprice-basis=acme\n")
        << QStringList{"doyle"} << "";
    QTest::newRow("the stored base is no basis")
        << QByteArray("[scale-compare]\nprice-basis=gb\n") << defaults << "";
}

void TestCompareChoices::storedChoicesAreRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, ticked);
    QFETCH(QString, basis);
    QTemporaryDir dir;
    QFile ini(dir.filePath("settings.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QCOMPARE(ini.write(file), file.size());
    ini.close();
    QSettings settings(ini.fileName(), QSettings::IniFormat);
    const CompareChoices choices(&settings);
    QCOMPARE(choices.tickedScales(), ticked);
    QCOMPARE(choices.priceBasis(), basis);
}

void TestCompareChoices::choicesAreKeptInTheFile_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("basis");
    QTest::newRow("none ticked") << QStringList() << "declared";
    QTest::newRow("one") << QStringList{"doyle"} << "doyle";
    QTest::newRow("several") << QStringList{"jas", "doyle", "intl"} << "intl";
}

void TestCompareChoices::choicesAreKeptInTheFile()
{
    QFETCH(QStringList, ticked);
    QFETCH(QString, basis);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        CompareChoices choices(&settings);
        choices.rememberTicked(ticked);
        choices.rememberPriceBasis(basis);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QSettings nextRun(path, QSettings::IniFormat);
    const CompareChoices choices(&nextRun);
    QCOMPARE(choices.tickedScales(), ticked);
    QCOMPARE(choices.priceBasis(), basis);
}

void TestCompareChoices::withoutSettingsTheDefaultsHold()
{
    CompareChoices choices(nullptr);
    choices.rememberTicked({"doyle"});
    choices.rememberPriceBasis("doyle");
    QCOMPARE(choices.tickedScales(), QStringList({"jas", "gost", "brereton"}));
    QCOMPARE(choices.priceBasis(), QString());
}

QTEST_GUILESS_MAIN(TestCompareChoices)
#include "tst_compare_choices.moc"
