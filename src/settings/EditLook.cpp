#include "EditLook.h"

#include <QApplication>
#include <QLineEdit>

namespace tesvane::settings {

void setTextColor(QLineEdit *edit, const QColor &color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, color);
    edit->setPalette(palette);
}

void markRed(QLineEdit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::red);
    edit->setPalette(palette);
}

void restoreBackground(QLineEdit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(palette);
}

bool isMarkedRed(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Base) == QColor(Qt::red);
}

bool showsPromptColor(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == promptColor;
}

void focusAndSelect(QLineEdit *edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

} // namespace tesvane::settings
