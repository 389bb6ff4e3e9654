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
    explicit MappingMemory(QSettings *settings) : m_settings(settings) {}

    std::optional<ColumnMap> recall(const QString &titleKey) const;
    void remember(const QString &titleKey, const ColumnMap &map);

    // The mapping as --columns writes it (length=C,diameter=D,...).
    static QString mapText(const ColumnMap &map);

private:
    QString keyOf(const QString &titleKey) const;

    QSettings *m_settings;
};

} // namespace tesvane::import
