#include "MappingMemory.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QStringList>

namespace tesvane::import {

namespace {
const QString unitsSuffix = QStringLiteral("/units");
// Species names share the group; the prefix keeps them apart from titles.
const QString speciesPrefix = QStringLiteral("species:");
}

QString MappingMemory::keyOf(const QString &titleKey) const
{
    // The titles may be long and in any script; a digest makes a plain key.
    return m_group + u'/'
           + QString::fromLatin1(
               QCryptographicHash::hash(titleKey.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString MappingMemory::recallSpeciesName(const QString &written) const
{
    if (!m_settings)
        return {};
    return m_settings->value(keyOf(speciesPrefix + written)).toString();
}

void MappingMemory::rememberSpeciesName(const QString &written, const QString &own)
{
    if (!m_settings)
        return;
    if (own.isEmpty() || own == written)
        m_settings->remove(keyOf(speciesPrefix + written));
    else
        m_settings->setValue(keyOf(speciesPrefix + written), own);
}

QString MappingMemory::mapText(const ColumnMap &map)
{
    QStringList parts;
    for (int i = 0; i < fieldCount; ++i) {
        if (map.columns[size_t(i)] >= 0)
            parts << fieldKey(Field(i)) + u'=' + columnLetter(map.columns[size_t(i)]);
    }
    return parts.join(u',');
}

std::optional<ColumnMap> MappingMemory::recall(const QString &titleKey) const
{
    if (!m_settings)
        return std::nullopt;
    const QString key = keyOf(titleKey);
    const QString text = m_settings->value(key).toString();
    if (text.isEmpty())
        return std::nullopt;
    Units units;
    if (const auto stored = unitsFromText(m_settings->value(key + unitsSuffix).toString()))
        units = *stored;
    QString error;
    return parseColumnsOption(text, units, &error);
}

void MappingMemory::remember(const QString &titleKey, const ColumnMap &map)
{
    if (!m_settings)
        return;
    const QString key = keyOf(titleKey);
    m_settings->setValue(key, mapText(map));
    m_settings->setValue(key + unitsSuffix, unitsText(map.units));
}

} // namespace tesvane::import
