// The window-free parts of the update: reading the list, the names it may
// give, its dates, and its signature.
#include "UpdateServer.h"
#include "update/DownloadRun.h"
#include "update/ListSignature.h"
#include "update/UpdateList.h"
#include "update/UpdateNames.h"

#include <QtTest>

using namespace tesvane::update;

class TestUpdateList : public QObject
{
    Q_OBJECT
private slots:
    void keepsFileOrderAndIgnoresCase();
    void names_data();
    void names();
    void dates_data();
    void dates();
    void signature_data();
    void signature();
};

void TestUpdateList::keepsFileOrderAndIgnoresCase()
{
    const UpdateList list = UpdateList::parse(
        "; comment\n"
        "[zeta.dll]\nDateTime=2020-1-2\n"
        "[mainfile]\nVERSION = 2.3\nfilename=tesvane\n"
        "[Alpha.txt]\ndatetime=2021-03-04\ndatetime=1999-1-1\n"
        "[ZETA.DLL]\nsha256=ab\n");
    QCOMPARE(list.sectionNames(),
             (QStringList{"zeta.dll", "mainfile", "Alpha.txt"}));
    QCOMPARE(list.value("MainFile", "version"), QString("2.3"));
    QCOMPARE(list.value("zeta.dll", "datetime"), QString("2020-1-2"));
    // A repeated section adds its keys; a repeated key keeps its first value.
    QCOMPARE(list.value("zeta.dll", "SHA256"), QString("ab"));
    QCOMPARE(list.value("alpha.txt", "datetime"), QString("2021-03-04"));
    QCOMPARE(list.value("mainfile", "missing", "1900-1-1"), QString("1900-1-1"));
    QCOMPARE(list.value("nosuch", "version", "-1"), QString("-1"));
}

void TestUpdateList::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "tesvane" << true;
    QTest::newRow("subfolder") << "lang/zh_CN.qm" << true;
    QTest::newRow("chinese") << "说明.txt" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << "../evil" << false;
    QTest::newRow("parent inside") << "lang/../../evil" << false;
    QTest::newRow("dot") << "./a" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:evil.exe" << false;
    QTest::newRow("drive absolute") << "C:/evil.exe" << false;
    QTest::newRow("empty part") << "lang//a" << false;
    QTest::newRow("trailing slash") << "lang/" << false;
    QTest::newRow("control") << "a\nb" << false;
    QTest::newRow("tab") << "a\tb" << false;
#ifndef Q_OS_WIN
    QTest::newRow("backslash") << "..\\evil" << false;
    QTest::newRow("backslash plain") << "a\\b" << false;
#endif
}

void TestUpdateList::names()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeFileName(name), safe);
}

void TestUpdateList::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two digits") << "2021-03-04" << QDate(2021, 3, 4);
    QTest::newRow("one digit") << "2021-3-4" << QDate(2021, 3, 4);
    QTest::newRow("blanks") << " 1900-1-1 " << QDate(1900, 1, 1);
    QTest::newRow("slashes") << "2021/3/4" << QDate();
    QTest::newRow("no day 31 in April") << "2021-4-31" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("time appended") << "2021-3-4 10:00" << QDate();
}

void TestUpdateList::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(DownloadRun::readListDate(text).value_or(QDate()), date);
}

void TestUpdateList::signature_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expected");
    QTest::newRow("valid") << "" << int(SignatureCheck::Valid);
    QTest::newRow("list changed") << "list" << int(SignatureCheck::BadSignature);
    QTest::newRow("other key") << "key" << int(SignatureCheck::BadSignature);
    QTest::newRow("not base64") << "garbage" << int(SignatureCheck::BadSignature);
    QTest::newRow("short signature") << "short" << int(SignatureCheck::BadSignature);
    QTest::newRow("key too short") << "shortkey" << int(SignatureCheck::BadKey);
}

void TestUpdateList::signature()
{
    QFETCH(QString, change);
    QFETCH(int, expected);
    const tesvane::test::SigningKey signer;
    const tesvane::test::SigningKey other;
    QByteArray list = "[mainfile]\nversion=3\n";
    QByteArray signature = signer.sign(list).toBase64() + "\r\n";
    QString key = signer.publicKeyBase64();
    if (change == "list")
        list.replace("3", "4");
    else if (change == "key")
        key = other.publicKeyBase64();
    else if (change == "garbage")
        signature = "!!not base64!!";
    else if (change == "short")
        signature = signature.left(40);
    else if (change == "shortkey")
        key = key.left(20);
    QCOMPARE(int(checkListSignature(list, signature, key)), expected);
}

QTEST_GUILESS_MAIN(TestUpdateList)
#include "test_update_list.moc"
