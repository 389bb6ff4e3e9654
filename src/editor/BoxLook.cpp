#include "BoxLook.h"

#include <QLineEdit>

namespace tesvane::editor {

void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

void setBackground(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

QColor textColour(const QLineEdit *box)
{
    return box->palette().color(QPalette::Text);
}

QColor background(const QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

} // namespace tesvane::editor
