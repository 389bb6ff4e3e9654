// Where a window's frame goes on a screen's available area, worked out by
// hand for a 1024 x 768 screen whose task bar takes its bottom 40 px.
#include "ui/WindowPlacement.h"

#include <QtTest>

using tesvane::ui::fittedFrame;

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void frameFitsTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        const QSize none;
        QTest::newRow("fits: unchanged") << QRect(100, 50, 800, 600) << true << none
                                         << QRect(100, 50, 800, 600);
        QTest::newRow("past the right: moved left") << QRect(407, 170, 700, 400) << false << none
                                                    << QRect(324, 170, 700, 400);
        QTest::newRow("past the task bar: moved up") << QRect(480, 364, 500, 400) << false << none
                                                     << QRect(480, 328, 500, 400);
        QTest::newRow("above and left: moved in") << QRect(-50, -20, 300, 200) << false << none
                                                  << QRect(0, 0, 300, 200);
        QTest::newRow("too wide, resizable: shrunk") << QRect(200, 40, 1184, 684) << true << none
                                                     << QRect(0, 40, 1024, 684);
        QTest::newRow("too tall, resizable: shrunk") << QRect(10, 10, 800, 900) << true << none
                                                     << QRect(10, 0, 800, 728);
        QTest::newRow("shrunk no smaller than its minimum")
            << QRect(0, 0, 1184, 684) << true << QSize(1100, 500) << QRect(0, 0, 1100, 684);
        QTest::newRow("too large, fixed: title bar on screen")
            << QRect(300, 200, 1200, 800) << false << none << QRect(0, 0, 1200, 800);
    }

    void frameFitsTheAvailableArea()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, resizable);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        QCOMPARE(fittedFrame(frame, QRect(0, 0, 1024, 728), resizable, minimum), expected);
    }
};

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
