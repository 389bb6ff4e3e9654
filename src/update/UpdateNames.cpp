#include "UpdateNames.h"

#include <QStringList>

namespace tesvane::update {

bool isSafeFileName(const QString &name)
{
    QString path = name;
#ifdef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : path) {
        // ':' makes drive letters and alternate data streams on Windows.
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\\')
            || c == QLatin1Char(':'))
            return false;
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace tesvane::update
