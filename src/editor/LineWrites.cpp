#include "LineWrites.h"

namespace tesvane::editor::linewrites {

bool insertLine(QSqlDatabase db, const TallyLine &line, qint64 *newId, QString *error)
{
    return data::LineTable(std::move(db)).insert(line, newId, error);
}

bool LineInserter::insert(const TallyLine &line, qint64 *newId, QString *error)
{
    return m_table.insert(line, newId, error);
}

bool updateLine(QSqlDatabase db, const TallyLine &line, bool withHeight, QString *error)
{
    return data::LineTable(std::move(db)).update(line, withHeight, error);
}

bool deleteLine(QSqlDatabase db, qint64 id, QString *error)
{
    return data::LineTable(std::move(db)).remove(id, error);
}

} // namespace tesvane::editor::linewrites
