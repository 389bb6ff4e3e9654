#pragma once

#include <QLabel>

class QTimer;

namespace tesvane::settings {

// A short confirmation in large blue text over the window, hidden again by
// its one-shot timer.
class MessagePanel : public QLabel
{
    Q_OBJECT
public:
    MessagePanel(QWidget *parent, const QString &objectName, QRect place);

    // Shows the text and starts the timer unless it is already running: a
    // second message does not lengthen the first one's time.
    void showMessage(QTimer *timer, const QString &text);
};

} // namespace tesvane::settings
