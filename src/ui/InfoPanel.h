#pragma once

#include <QLabel>

class QTimer;

namespace tesvane::ui {

// A short confirmation in large blue text over the window, hidden again by
// its own one-shot timer. A second message while one shows replaces the text
// but does not restart the timer, so the panel goes at the first tick.
class InfoPanel : public QLabel
{
    Q_OBJECT
public:
    // intervalMs: how long a message stays. Place the panel with setGeometry.
    InfoPanel(const QString &panelName, const QString &timerName, int intervalMs,
              QWidget *parent);

    void showMessage(const QString &text);
    QTimer *timer() const { return m_timer; }

public slots:
    // The timer's tick: hide the panel and stop.
    void timerTick();

private:
    QTimer *m_timer;
};

} // namespace tesvane::ui
