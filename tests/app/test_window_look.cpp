// How the windows look as they are used: the main list follows the main
// window's size while the buttons stay, the editor's row indicator shows
// four-digit line numbers whole, and every button shows the keyboard focus.
#include "AppWindowFixture.h"
#include "data/Names.h"
#include "stats/window/StatsWindow.h"
#include "ui/FocusFrames.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QMenuBar>
#include <QtTest>

using namespace tesvane;

class WindowLookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mainListFollowsTheWindow_data();
    void mainListFollowsTheWindow();
    void rowIndicatorShowsFourDigitNumbers();
    void everyButtonShowsTheFocus();

private:
    test::AppWindowFixture f;
};

void WindowLookTest::initTestCase()
{
    ui::showKeyboardFocus(); // as the program starts
}

void WindowLookTest::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.db().addOrder(data::names::logOrder, "YM1", QStringLiteral("甲木业")));
    QVERIFY(f.makeWindows());
}

void WindowLookTest::cleanup()
{
    f.close();
}

void WindowLookTest::mainListFollowsTheWindow_data()
{
    // The window's client size (the status bar takes 25 px of its height)
    // and the list's place then, were there no menu bar: at the designed
    // 997 x 590 the list is 963 x 489 at 8, 48, so it keeps 26 px to the
    // right edge and 28 px to the status bar. The menu bar's height comes
    // off the list's.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("list");
    QTest::newRow("designed") << QSize(997, 590) << QRect(8, 48, 963, 489);
    QTest::newRow("widened") << QSize(1500, 900) << QRect(8, 48, 1466, 799);
    QTest::newRow("narrowed") << QSize(700, 450) << QRect(8, 48, 666, 349);
}

void WindowLookTest::mainListFollowsTheWindow()
{
    QFETCH(QSize, window);
    QFETCH(QRect, list);
    app::TForm1 *main = f.main();
    QList<QRect> buttons;
    const QList<QPushButton *> allButtons = main->findChildren<QPushButton *>();
    for (QPushButton *button : allButtons)
        buttons << button->geometry();

    main->resize(window);
    QTRY_COMPARE(main->dbg1->geometry(),
                 list.adjusted(0, 0, 0, -main->menuBar()->height()));
    for (qsizetype i = 0; i < allButtons.size(); ++i)
        QCOMPARE(allButtons[i]->geometry(), buttons[i]);
    // 更新 lies right of the designed list: a widened window shows it.
    if (window.width() > 1063) {
        const QPoint middle = main->btn_gx->geometry().center();
        QCOMPARE(main->centralWidget()->childAt(middle), main->btn_gx);
    }
}

void WindowLookTest::rowIndicatorShowsFourDigitNumbers()
{
    // 1,200 lines: the last ones are numbered 1000 to 1200.
    QVERIFY(f.db().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO [详单表] ([材种], [订单编号], [长], [径], [根], [材积], [单价], [价值]) "
        "SELECT '樟子松', 'YM1', 4, 20, 1, 0.1, 1000, 100 FROM n"));
    int shown = 0;
    int needed = 0;
    int digitsWidth = 0;
    test::ModalScript script({test::closeAfter<editor::TForm3>([&](editor::TForm3 *editorWindow) {
        editorWindow->dbg1->scrollToBottom();
        QHeaderView *rows = editorWindow->dbg1->verticalHeader();
        QTRY_VERIFY(rows->count() >= 1200);
        shown = rows->width();
        needed = rows->sizeHint().width(); // what the numbers take
        digitsWidth = rows->fontMetrics().horizontalAdvance(QStringLiteral("1200"));
    })});
    f.commands()->openOrder(QStringLiteral("YM1"));
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    QVERIFY2(shown >= needed, qPrintable(QStringLiteral("%1 < %2").arg(shown).arg(needed)));
    QVERIFY(shown > digitsWidth);
}

void WindowLookTest::everyButtonShowsTheFocus()
{
    // The focus given by the program itself, as after Enter in the editor:
    // no Tab has been pressed in these windows.
    const auto checkButtons = [](QWidget *window) {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            button->setEnabled(true);
            button->clearFocus();
            QTRY_VERIFY(!button->hasFocus());
            const QImage plain = button->grab().toImage();
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            QVERIFY2(button->grab().toImage() != plain, qPrintable(button->text()));
        }
    };
    checkButtons(f.main());
    test::ModalScript script({test::closeAfter<editor::TForm3>(checkButtons)});
    f.main()->btn_xym->click();
    QTRY_VERIFY2(script.finished(), qPrintable(script.failure()));
    test::ModalScript statistics({test::closeAfter<stats::StatsWindow>(checkButtons)});
    f.main()->btn_tj->click();
    QTRY_VERIFY2(statistics.finished(), qPrintable(statistics.failure()));
}

QTEST_MAIN(WindowLookTest)
#include "test_window_look.moc"
