#include "FocusFrames.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QStyleOption>

namespace tesvane::ui {

namespace {

class FocusFrameStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)
            || !(option->state & State_Enabled))
            return;
        painter->save();
        QPen pen(option->palette.color(QPalette::Highlight));
        pen.setWidth(2);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(3, 3, -3, -3));
        painter->restore();
    }
};

} // namespace

void showKeyboardFocus()
{
    // The proxy draws over the style in use, and owns it from here on.
    QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
}

} // namespace tesvane::ui
