// The window 手机检尺: on and off, the QR code of the pairing address read
// back by a decoder, and 撤销 refusing the phone at once.
#include "TestSupport.h"
#include "YardClient.h"
#include "yard/window/YardWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace tesvane;

class TestYardWindow : public QObject
{
    Q_OBJECT

private slots:
    void qrCodeDecodesToThePairingAddress();
    void listsAndRevokesPhones();
};

static QString decodeQr(const QPixmap &pixmap, const QString &folder)
{
    const QString file = folder + QStringLiteral("/qr.png");
    if (!pixmap.save(file, "PNG"))
        return QStringLiteral("(not saved)");
    QProcess zbar;
    zbar.start(QStringLiteral(TESVANE_ZBARIMG), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!zbar.waitForFinished(20000))
        return QStringLiteral("(zbarimg did not finish)");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

void TestYardWindow::qrCodeDecodesToThePairingAddress()
{
    test::TempDatabase database(QStringLiteral("yard.window.test"));
    QVERIFY(database.isOpen());
    data::DatabaseOptions options;
    options.path = database.path();
    yard::YardWindow window(database.db(), options);
    window.setListenAddress(QHostAddress::LocalHost, 0);
    window.show();
    QVERIFY(window.lbl_qr->pixmap().isNull());

    window.chk_on->setChecked(true);
    QVERIFY(window.isServing());
    const QString address = window.pairingAddress();
    QVERIFY2(address.startsWith(QStringLiteral("http://127.0.0.1:")) && address.contains(QStringLiteral("/#pair=")),
             qPrintable(address));
    QCOMPARE(decodeQr(window.lbl_qr->pixmap(), database.folder()), address);
    // The code is for the QR code only, not for the text beside it.
    QVERIFY(!window.lbl_address->text().contains(QStringLiteral("pair=")));

    // Pairing uses the code up: the window shows the next one.
    const QUrl url(address);
    test::YardClient phone(url.adjusted(QUrl::RemoveFragment));
    QCOMPARE(phone.pair(url.fragment().mid(5)).status, 200);
    QTRY_VERIFY(window.pairingAddress() != address);
    QCOMPARE(decodeQr(window.lbl_qr->pixmap(), database.folder()), window.pairingAddress());

    window.chk_on->setChecked(false);
    QVERIFY(!window.isServing());
    QVERIFY(window.lbl_qr->pixmap().isNull());
    QCOMPARE(phone.get(QStringLiteral("/api/names")).status, 0); // nobody listens
}

void TestYardWindow::listsAndRevokesPhones()
{
    test::TempDatabase database(QStringLiteral("yard.window.test"));
    QVERIFY(database.isOpen());
    data::DatabaseOptions options;
    options.path = database.path();
    yard::YardWindow window(database.db(), options);
    window.setListenAddress(QHostAddress::LocalHost, 0);
    window.show();
    window.chk_on->setChecked(true);
    const QUrl url(window.pairingAddress());
    test::YardClient phone(url.adjusted(QUrl::RemoveFragment));
    QCOMPARE(phone.pair(url.fragment().mid(5), QStringLiteral("场地2号手机")).status, 200);
    QCOMPARE(phone.get(QStringLiteral("/api/names")).status, 200);

    QTRY_COMPARE(window.dbg_phones->rowCount(), 1);
    QCOMPARE(window.dbg_phones->item(0, 0)->text(), QStringLiteral("场地2号手机"));
    window.dbg_phones->selectRow(0);
    test::MessageRecorder messages;
    messages.answerNext(true);
    window.btn_revoke->click();
    QVERIFY(messages.lastText().contains(QStringLiteral("场地2号手机")));
    QCOMPARE(window.dbg_phones->item(0, 3)->text(), QStringLiteral("已撤销"));
    QCOMPARE(phone.get(QStringLiteral("/api/names")).status, 401);
}

QTEST_MAIN(TestYardWindow)
#include "test_yard_window.moc"
