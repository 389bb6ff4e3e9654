#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace tesvane::compare {

// The scales ticked and the price basis chosen last in 材积对照, kept in
// the program's settings file so that the next comparison, in this run or
// a later one, starts with them. Without a settings file nothing is kept.
class CompareChoices
{
public:
    // The settings group and its keys.
    static inline const QString group = QStringLiteral("scale-compare");
    // Scale names, comma-separated; empty: none ticked.
    static inline const QString tickedKey = QStringLiteral("scale-compare/ticked-scales");
    // A compared column's name.
    static inline const QString priceBasisKey = QStringLiteral("scale-compare/price-basis");

    explicit CompareChoices(QSettings *settings) : m_settings(settings) {}

    // The scales to tick by name, as stored (names no scale has are left
    // out); defaultScaleNames() when nothing is stored.
    QStringList tickedScales() const;
    // The column a contract price is per; empty when none was chosen or
    // the stored name is no column a comparison can have.
    QString priceBasis() const;

    void rememberTicked(const QStringList &scaleNames);
    void rememberPriceBasis(const QString &columnName);

private:
    QSettings *m_settings;
};

} // namespace tesvane::compare
