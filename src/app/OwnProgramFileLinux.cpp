#include "OwnProgramFile.h"

#include <QFileInfo>

namespace tesvane::app {

QString ownProgramFile()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace tesvane::app
