#include "MessagePanel.h"

#include "ui/Fonts.h"

#include <QTimer>

namespace tesvane::settings {

MessagePanel::MessagePanel(QWidget *parent, const QString &objectName, QRect place)
    : QLabel(parent)
{
    setObjectName(objectName);
    setGeometry(place);
    setFont(ui::yaheiFont(21));
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    hide();
}

void MessagePanel::showMessage(QTimer *timer, const QString &text)
{
    setText(text);
    show();
    raise();
    if (!timer->isActive())
        timer->start();
}

} // namespace tesvane::settings
