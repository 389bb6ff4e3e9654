#include "BoxLook.h"

#include <QApplication>
#include <QLineEdit>

namespace tesvane::ui {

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

void markRed(QLineEdit *box)
{
    setBackground(box, requiredMark);
}

void restoreBackground(QLineEdit *box)
{
    setBackground(box, QApplication::palette(box).color(QPalette::Base));
}

bool isMarkedRed(const QLineEdit *box)
{
    return background(box) == requiredMark;
}

void showPrompt(QLineEdit *box, const QString &prompt)
{
    // The text first: its change handler turns the box black.
    box->setText(prompt);
    setTextColour(box, promptColour);
}

void focusAndSelect(QLineEdit *box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

} // namespace tesvane::ui
