#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tesvane::update {

// The update list: an INI text whose sections are kept in file order. Section
// and key look-ups ignore case, as the list's authors expect of INI files; a
// section or key given twice counts once, at its first place,
// with its first value.
class UpdateList
{
public:
    static UpdateList parse(const QByteArray &text);

    // Section names in the order they first appear.
    QStringList sectionNames() const;
    // The value of a key, or defaultValue when the section or key is missing.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;

    // Adds one line of the list (used while reading it).
    void add(const QString &section, const QString &key, const QString &value);

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section *find(const QString &name);
    const Section *find(const QString &name) const;

    QList<Section> m_sections;
};

} // namespace tesvane::update
