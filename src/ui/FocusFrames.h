#pragma once

namespace tesvane::ui {

// Makes the button that holds the keyboard focus visible in every window:
// a frame in the highlight colour inside its border, however the focus got
// there (Tab, the program, a click). The platform's own styles show it only
// after a Tab, or hardly at all. Call once, after the application exists.
void showKeyboardFocus();

} // namespace tesvane::ui
