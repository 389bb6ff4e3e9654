#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace tesvane::ui {

// Where a window's frame goes on a screen's available area: unchanged when
// it lies wholly inside; otherwise a resizable window is first shrunk to the
// area (never below minimumFrame) and the frame is then moved the shortest
// way inside. A frame still larger than the area keeps its top left corner
// (and so its title bar) on screen.
QRect fittedFrame(const QRect &frame, const QRect &available, bool resizable,
                  QSize minimumFrame = {});

// Makes a top-level window open at the place and size it was given when
// they fit its screen, and fitted there (as above) when they do not. Acts
// on every showing, so a window reused on a smaller screen fits too.
void keepOnScreen(QWidget *window);

} // namespace tesvane::ui
