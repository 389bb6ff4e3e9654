#pragma once

namespace tesvane::app {

// Makes the running QApplication the program's: its name and version, its
// icon and menu entry, Chinese for Qt's own dialogs and widgets whatever
// the system's locale, and the fonts the windows ask for. Window captions
// stay exactly as each window sets them: no application name is appended.
void setUpApplication();

} // namespace tesvane::app
