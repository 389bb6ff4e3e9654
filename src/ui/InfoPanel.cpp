#include "InfoPanel.h"

#include "Fonts.h"

#include <QTimer>

namespace tesvane::ui {

InfoPanel::InfoPanel(const QString &panelName, const QString &timerName, int intervalMs,
                     QWidget *parent)
    : QLabel(parent), m_timer(new QTimer(this))
{
    setObjectName(panelName);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFont(yaheiFont(21));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    hide();

    m_timer->setObjectName(timerName);
    m_timer->setInterval(intervalMs);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &InfoPanel::timerTick);
}

void InfoPanel::showMessage(const QString &text)
{
    setText(text);
    show();
    raise();
    if (!m_timer->isActive())
        m_timer->start();
}

void InfoPanel::timerTick()
{
    hide();
    m_timer->stop();
}

} // namespace tesvane::ui
