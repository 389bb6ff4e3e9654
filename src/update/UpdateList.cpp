#include "UpdateList.h"

#include <ini.h>

namespace tesvane::update {

namespace {

int addEntry(void *user, const char *section, const char *name, const char *value);

} // namespace

UpdateList UpdateList::parse(const QByteArray &text)
{
    UpdateList list;
    // Lines inih cannot read are left out; the rest of the list still counts.
    ini_parse_string(text.constData(), addEntry, &list);
    return list;
}

QStringList UpdateList::sectionNames() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names << section.name;
    return names;
}

QString UpdateList::value(const QString &section, const QString &key,
                          const QString &defaultValue) const
{
    const Section *found = find(section);
    if (!found)
        return defaultValue;
    for (const auto &entry : found->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return defaultValue;
}

void UpdateList::add(const QString &section, const QString &key, const QString &value)
{
    // Lines before the first section belong to no file.
    if (section.isEmpty())
        return;
    Section *target = find(section);
    if (!target) {
        m_sections.append({section, {}});
        target = &m_sections.last();
    }
    for (const auto &entry : target->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return;
    }
    target->entries.append({key, value});
}

UpdateList::Section *UpdateList::find(const QString &name)
{
    for (Section &section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

const UpdateList::Section *UpdateList::find(const QString &name) const
{
    return const_cast<UpdateList *>(this)->find(name);
}

namespace {

int addEntry(void *user, const char *section, const char *name, const char *value)
{
    auto *list = static_cast<UpdateList *>(user);
    list->add(QString::fromUtf8(section), QString::fromUtf8(name), QString::fromUtf8(value));
    return 1;
}

} // namespace

} // namespace tesvane::update
