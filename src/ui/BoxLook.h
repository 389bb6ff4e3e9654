#pragma once

#include <QColor>

class QLineEdit;

namespace tesvane::ui {

// The colours an entry box wears: prompts in silver, values in black on
// white, a failed required-field check in red.
inline const QColor promptColour(192, 192, 192);
inline const QColor valueColour(Qt::black);
inline const QColor plainBackground(Qt::white);
inline const QColor requiredMark(Qt::red);

void setTextColour(QLineEdit *box, const QColor &colour);
void setBackground(QLineEdit *box, const QColor &colour);
QColor textColour(const QLineEdit *box);
QColor background(const QLineEdit *box);

// The required mark, and the way back to the application's own background.
void markRed(QLineEdit *box);
void restoreBackground(QLineEdit *box);
bool isMarkedRed(const QLineEdit *box);

// Puts a prompt into the box, in silver: the colour is what marks a prompt.
void showPrompt(QLineEdit *box, const QString &prompt);

// Gives the box the focus with its whole text selected.
void focusAndSelect(QLineEdit *box);

} // namespace tesvane::ui
