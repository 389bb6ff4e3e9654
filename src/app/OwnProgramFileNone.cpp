#include "OwnProgramFile.h"

namespace tesvane::app {

// No way known here: callers then fall back as without a program file.
QString ownProgramFile()
{
    return {};
}

} // namespace tesvane::app
