#pragma once

#include "ColumnMap.h"

#include <QString>
#include <optional>

class QSettings;

namespace tesvane::import {

// The column mapping a user chose for a packing list, remembered for the
// next file with the same titles (in the program's settings file).
class MappingMemory
{
public:
    // group: the settings group the mappings live in.
    MappingMemory(QSettings *settings, QString group)
        : m_settings(settings), m_group(std::move(group))
    {
    }

    std::optional<ColumnMap> recall(const QString &titleKey) const;
    void remember(const QString &titleKey, const ColumnMap &map);

    // The trader's own name for a species as packing lists write it
    // (empty: none remembered).
    QString recallSpeciesName(const QString &written) const;
    void rememberSpeciesName(const QString &written, const QString &own);

    // The mapping as --columns writes it (length=C,diameter=D,...).
    static QString mapText(const ColumnMap &map);

private:
    QString keyOf(const QString &titleKey) const;

    QSettings *m_settings;
    QString m_group;
};

} // namespace tesvane::import
