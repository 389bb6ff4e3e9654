#include "ProgramVersion.h"

#include "Version.h"
#include "rules/NumberReading.h"

#include <QLocale>
#include <QStringList>

namespace tesvane::update {

double programVersionNumber(const QString &fileVersion)
{
    const QStringList parts = fileVersion.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2)
        return 0;
    bool majorOk = false;
    bool minorOk = false;
    const uint major = parts[0].toUInt(&majorOk);
    const uint minor = parts[1].toUInt(&minorOk);
    // Each part is a 16-bit half of the file version.
    if (!majorOk || !minorOk || major > 0xFFFF || minor > 0xFFFF)
        return 0;
    return rules::readNumber(QString::number(major) + QLatin1Char('.') + QString::number(minor))
        .value_or(0);
}

QString programVersionText()
{
    return QStringLiteral(TESVANE_VERSION);
}

double currentProgramVersionNumber()
{
    return programVersionNumber(programVersionText());
}

QString versionNumberText(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace tesvane::update
