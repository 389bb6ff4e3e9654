#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tesvane::ui {

namespace {

// Shortest move of [start, start + length) into [low, high]; the low end wins
// when the span is longer than the room.
int fittedStart(int start, int length, int low, int high)
{
    if (start + length > high + 1)
        start = high + 1 - length;
    return qMax(start, low);
}

class ScreenKeeper : public QObject
{
public:
    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the window's own show handling: a dialog centres itself
        // over its parent there.
        if (watched == m_window && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &ScreenKeeper::fit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const QRect frame = m_window->frameGeometry();
        // The screen the window was meant for: the one under its frame's
        // centre, else the one it is on.
        QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = m_window->screen();
        if (!screen)
            return;
        const QSize margins = frame.size() - m_window->geometry().size();
        const bool resizable = m_window->minimumSize() != m_window->maximumSize();
        const QRect fitted = fittedFrame(frame, screen->availableGeometry(), resizable,
                                         m_window->minimumSizeHint().expandedTo(m_window->minimumSize())
                                             + margins);
        if (fitted == frame)
            return;
        // A dialog Qt centres over its parent keeps being centred next time.
        const bool moved = m_window->testAttribute(Qt::WA_Moved);
        if (fitted.size() != frame.size())
            m_window->resize(fitted.size() - margins);
        m_window->move(fitted.topLeft());
        m_window->setAttribute(Qt::WA_Moved, moved);
    }

    QWidget *m_window;
};

} // namespace

QRect fittedFrame(const QRect &frame, const QRect &available, bool resizable, QSize minimumFrame)
{
    if (available.contains(frame))
        return frame;
    QSize size = frame.size();
    if (resizable)
        size = size.boundedTo(available.size()).expandedTo(minimumFrame).boundedTo(frame.size());
    const int left = fittedStart(frame.left(), size.width(), available.left(), available.right());
    const int top = fittedStart(frame.top(), size.height(), available.top(), available.bottom());
    return {QPoint(left, top), size};
}

void keepOnScreen(QWidget *window)
{
    window->installEventFilter(new ScreenKeeper(window));
}

} // namespace tesvane::ui
