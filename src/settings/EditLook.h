#pragma once

#include <QColor>

class QLineEdit;

namespace tesvane::settings {

// How an entry edit marks its state: red background after a failed check,
// silver text while it shows a prompt.
void setTextColor(QLineEdit *edit, const QColor &color);
void markRed(QLineEdit *edit);
void restoreBackground(QLineEdit *edit);
bool isMarkedRed(const QLineEdit *edit);
bool showsPromptColor(const QLineEdit *edit);

// Gives the edit the focus with its whole text selected.
void focusAndSelect(QLineEdit *edit);

inline const QColor promptColor = QColor(0xC0, 0xC0, 0xC0); // silver

} // namespace tesvane::settings
