// The grid's popup item 材积对照: the reviewed order's stored lines under
// other log scales, in their own window.
#include "TForm3.h"

#include "compare/window/ScaleCompareWindow.h"

namespace tesvane::editor {

void TForm3::N5Click()
{
    compare::showScaleComparison(this, m_db, headerBoxes().number, m_programSettings);
}

} // namespace tesvane::editor
