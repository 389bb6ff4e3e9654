#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace tesvane::app {

class TForm1;

// The main window's menu bar: 订单, 工具 and 帮助. Every item runs what the
// window's button or popup item runs; none holds a behaviour of its own.
void buildMainMenuBar(TForm1 &window);

// One more item at the end of a menu of the bar: one line per window added.
QAction *addMenuItem(QMenu *menu, const char *objectName, const QString &text,
                     std::function<void()> run);

// The text of 帮助 → 关于: the program and its version.
QString aboutText();

} // namespace tesvane::app
