#pragma once

#include <QString>

class QLineEdit;

namespace tesvane::ui {

inline const QString refusedInputText = QStringLiteral("对不起，输入非法！只能输入数字！");

// A typed character a numeric box does not take: the message, a beep, and
// the box back in focus with its text selected for retyping.
void refuseInput(QLineEdit *box);

} // namespace tesvane::ui
