// The program's application setup under a system that is not Chinese: Qt's
// own widgets speak Chinese, and window captions reach the window system
// exactly as the windows set them. Starts an X server of its own (Xvfb), so
// the caption the window system holds can be read back.
#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <cstdio>

using namespace tesvane;

class TestApplicationSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void calendarDayNamesAreChinese();
    void standardButtonsAreChinese();
    void captionsAreExact_data();
    void captionsAreExact();
};

void TestApplicationSetup::initTestCase()
{
    // The system the test runs under speaks English.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    app::setUpApplication();
}

void TestApplicationSetup::calendarDayNamesAreChinese()
{
    QDateEdit box(QDate(2026, 12, 13));
    box.setCalendarPopup(true);
    QCalendarWidget *calendar = box.calendarWidget();
    QVERIFY(calendar);
    auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    // The first row of the calendar's grid holds the day names; a Chinese
    // week starts on Sunday.
    QStringList names;
    for (int column = 0; column < days->model()->columnCount(); ++column) {
        const QString name = days->model()->index(0, column).data().toString();
        if (!name.isEmpty())
            names << name;
    }
    QCOMPARE(names, QStringList({"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    QCOMPARE(calendar->locale().monthName(12), QStringLiteral("十二月"));
}

void TestApplicationSetup::standardButtonsAreChinese()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("文字"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

void TestApplicationSetup::captionsAreExact_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("settings") << "系统设置";
    QTest::newRow("log order") << "新建原木订单";
}

void TestApplicationSetup::captionsAreExact()
{
    QFETCH(QString, caption);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QDialog window;
    window.setWindowTitle(caption);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QProcess xprop;
    // Prints the title as UTF-8 rather than as octal escapes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()),
                 QStringLiteral("_NET_WM_NAME")});
    QVERIFY(xprop.waitForFinished());
    QCOMPARE(xprop.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(caption));
}

int main(int argc, char **argv)
{
    // An English (C) system, whatever the machine running the test uses.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    // A display of our own: Xvfb picks a free number and writes it out.
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                       QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                       QStringLiteral("-screen"), QStringLiteral("0"),
                                       QStringLiteral("1024x768x24")});
    QByteArray display;
    while (!display.contains('\n') && xvfb.waitForReadyRead(10000))
        display += xvfb.readAllStandardOutput();
    if (display.trimmed().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start: %s\n", xvfb.readAllStandardError().constData());
        return 1;
    }
    qputenv("DISPLAY", ":" + display.trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication application(argc, argv);
        TestApplicationSetup test;
        result = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return result;
}

#include "test_application_setup.moc"
