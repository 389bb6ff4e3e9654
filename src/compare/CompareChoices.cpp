#include "CompareChoices.h"

#include "ScaleComparison.h"

#include <QSettings>

namespace tesvane::compare {

namespace {

// A scale a user can tick: the national rule is the stored base column.
bool isTickable(const QString &name)
{
    const rules::scales::Scale *scale = rules::scales::findScale(name);
    return scale && scale->info().name != QLatin1String("gb");
}

} // namespace

QStringList CompareChoices::tickedScales() const
{
    if (!m_settings || !m_settings->contains(tickedKey))
        return defaultScaleNames();
    // Kept as one text, so that one name or none reads back the same; a
    // list written by hand (doyle, jas) is read as the file's list.
    const QStringList stored =
        m_settings->value(tickedKey).toStringList().join(u',').split(u',', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString &each : stored) {
        const QString name = each.trimmed();
        if (isTickable(name) && !names.contains(name))
            names << name;
    }
    return names;
}

QString CompareChoices::priceBasis() const
{
    if (!m_settings)
        return {};
    const QString name = m_settings->value(priceBasisKey).toString().trimmed();
    return name == declaredColumnName || isTickable(name) ? name : QString();
}

void CompareChoices::rememberTicked(const QStringList &scaleNames)
{
    if (m_settings)
        m_settings->setValue(tickedKey, scaleNames.join(u','));
}

void CompareChoices::rememberPriceBasis(const QString &columnName)
{
    if (m_settings && !columnName.isEmpty())
        m_settings->setValue(priceBasisKey, columnName);
}

} // namespace tesvane::compare
