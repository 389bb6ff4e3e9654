#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tesvane::ui {

QFont font(const QString &family, int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({family, fallbackFamily});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QString installedFamilyOr(const QString &family)
{
    return QFontDatabase::hasFamily(family) ? family : fallbackFamily;
}

QFont yaheiFont(int pixelSize)
{
    return font(QStringLiteral("微软雅黑"), pixelSize);
}

void installFontSubstitutions()
{
    const QStringList windowsFamilies = {
        QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("宋体"),
        QStringLiteral("SimSun"),  QStringLiteral("黑体"),            QStringLiteral("SimHei"),
        QStringLiteral("Tahoma"),
    };
    for (const QString &family : windowsFamilies)
        QFont::insertSubstitution(family, fallbackFamily);
}

} // namespace tesvane::ui
