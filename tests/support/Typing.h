#pragma once

#include <QChar>
#include <QString>
#include <QtTest>

class QWidget;

namespace tesvane::test {

// Types one character as a key press carrying only that text (works for
// Chinese and for blanks, which QTest::keyClicks turns into other keys).
inline void typeChar(QWidget *widget, QChar c)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types text as a user at the keyboard does: digits and "." as the real
// keys (key filters see Qt::Key_0 … and Qt::Key_Period), anything else as
// text-only key presses.
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            QTest::keyClick(widget, c.toLatin1());
        else
            typeChar(widget, c);
    }
}

} // namespace tesvane::test
