// Every window opened as the program opens it, on the screen the test runs
// on (see tests/app/CMakeLists.txt): on a large screen each keeps its
// designed place and size, on a 1024 x 768 screen each frame lies wholly on
// the screen. Offscreen window frames are 2 px wide on every side.
#include "AppWindowFixture.h"
#include "settings/TForm2.h"
#include "stats/window/StatsWindow.h"

#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace tesvane;

class WindowPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowOpensAtItsPlaceOrOnScreen_data();
    void windowOpensAtItsPlaceOrOnScreen();

private:
    // The frame a window has once shown, as the main window's command
    // shows it (modal ones through their own event loop).
    QRect shownFrame(const QString &window);

    test::AppWindowFixture f;
    std::unique_ptr<settings::TForm2> m_settings;
};

void WindowPlacesTest::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.db().openAnother(data::connections::settingsWindow).isOpen());
    QVERIFY(f.makeWindows());
    m_settings = std::make_unique<settings::TForm2>(
        QSqlDatabase::database(data::connections::settingsWindow), f.main());
    f.main()->setSettingsWindow(m_settings.get());
}

void WindowPlacesTest::cleanup()
{
    if (f.main())
        f.main()->setSettingsWindow(nullptr);
    m_settings.reset();
    f.close();
}

QRect WindowPlacesTest::shownFrame(const QString &window)
{
    if (window == QLatin1String("main"))
        return f.main()->frameGeometry();
    QRect frame;
    test::ModalScript script({[&](QWidget *modal) {
        frame = modal->frameGeometry();
        modal->close();
        return true;
    }});
    if (window == QLatin1String("settings"))
        f.main()->btn_dj->click();
    else if (window == QLatin1String("editor"))
        f.main()->btn_xym->click();
    else if (window == QLatin1String("statistics"))
        f.main()->btn_tj->click();
    if (!QTest::qWaitFor([&] { return script.finished(); }))
        qWarning("%s", qPrintable(script.failure()));
    return frame;
}

void WindowPlacesTest::windowOpensAtItsPlaceOrOnScreen_data()
{
    QTest::addColumn<QString>("window");
    // On a large screen: the designed frame; a null place for a dialog Qt
    // centres over the main window (only its size is compared).
    QTest::addColumn<QRect>("designed");
    // On the 1024 x 768 screen: the frame expected there, worked out by
    // hand (the shortest move inside, shrunk to the screen if resizable);
    // a null place where only the size is known.
    QTest::addColumn<QRect>("onSmallScreen");

    // Placed at 407, 170 with a 997 x 590 client area: 1408 px wide reach,
    // moved left to 1024 - 1001 = 23; 170 + 594 fits 768.
    QTest::newRow("main window") << QStringLiteral("main") << QRect(407, 170, 1001, 594)
                                 << QRect(23, 170, 1001, 594);
    // 944 x 540 at 480, 364: moved to 1024 - 948 = 76, 768 - 544 = 224.
    QTest::newRow("settings") << QStringLiteral("settings") << QRect(480, 364, 948, 544)
                              << QRect(76, 224, 948, 544);
    // Fixed 743 x 572: it fits, and keeps its size.
    QTest::newRow("order editor") << QStringLiteral("editor") << QRect(0, 0, 747, 576)
                                  << QRect(0, 0, 747, 576);
    // 1180 x 680: as wide as the screen there.
    QTest::newRow("statistics") << QStringLiteral("statistics") << QRect(0, 0, 1184, 684)
                                << QRect(0, 0, 1024, 684);
}

void WindowPlacesTest::windowOpensAtItsPlaceOrOnScreen()
{
    QFETCH(QString, window);
    QFETCH(QRect, designed);
    QFETCH(QRect, onSmallScreen);
    const QRect available = f.main()->screen()->availableGeometry();
    const bool small = available.width() < 1100;
    const QRect expected = small ? onSmallScreen : designed;

    const QRect frame = shownFrame(window);
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                       .arg(frame.x()).arg(frame.y())
                                                       .arg(frame.width()).arg(frame.height())));
    QCOMPARE(frame.size(), expected.size());
    if (!expected.topLeft().isNull())
        QCOMPARE(frame.topLeft(), expected.topLeft());
}

QTEST_MAIN(WindowPlacesTest)
#include "test_window_places.moc"
