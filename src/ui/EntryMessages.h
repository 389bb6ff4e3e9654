#pragma once

#include "EntryTexts.h"

class QLineEdit;

namespace tesvane::ui {

// The two ways an entry box stops the user, alike in every window.

// A typed character a numeric box does not take: the message, a beep, and
// the box back in focus with its text selected for retyping.
void refuseInput(QLineEdit *box);

// A required box left unfilled stops the action: the message, the box marked
// red and back in focus with its text selected. The red goes when the text
// changes (each window's change handler restores the background).
void markRequired(QLineEdit *box);

} // namespace tesvane::ui
