#pragma once

#include <QColor>

class QLineEdit;

namespace tesvane::editor {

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

} // namespace tesvane::editor
