#include "LineWrites.h"

#include "LineStatements.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace tesvane::editor::linewrites {

namespace {

void bindValues(QSqlQuery &query, const TallyLine &line, bool withHeight)
{
    query.bindValue(QStringLiteral(":len"), line.length);
    query.bindValue(QStringLiteral(":dia"), line.diameter);
    if (withHeight)
        query.bindValue(QStringLiteral(":height"), line.height);
    query.bindValue(QStringLiteral(":pieces"), line.pieces);
    query.bindValue(QStringLiteral(":volume"), line.volume);
    query.bindValue(QStringLiteral(":value"), line.value);
    query.bindValue(QStringLiteral(":price"), line.unitPrice);
    query.bindValue(QStringLiteral(":species"), line.species);
}

bool failed(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool insertLine(QSqlDatabase db, const TallyLine &line, qint64 *newId, QString *error)
{
    return LineInserter(std::move(db)).insert(line, newId, error);
}

bool LineInserter::insert(const TallyLine &line, qint64 *newId, QString *error)
{
    if (!m_prepared) {
        m_query = QSqlQuery(m_db);
        if (!data::prepare(m_query, statements::insertLine, error))
            return false;
        m_prepared = true;
    }
    m_query.bindValue(QStringLiteral(":number"), line.orderNumber);
    bindValues(m_query, line, true);
    if (!data::exec(m_query, error))
        return false;
    const qint64 id = m_query.next() ? m_query.value(0).toLongLong() : 0;
    // An unfinished statement would keep the transaction from committing.
    m_query.finish();
    if (id <= 0)
        return failed(error, QStringLiteral("数据库没有返回新详细信息的编号。"));
    *newId = id;
    return true;
}

bool updateLine(QSqlDatabase db, const TallyLine &line, bool withHeight, QString *error)
{
    QSqlQuery query(db);
    if (!data::prepare(query, withHeight ? statements::updateSawnLine : statements::updateLogLine,
                       error))
        return false;
    bindValues(query, line, withHeight);
    query.bindValue(QStringLiteral(":id"), line.id);
    if (!data::exec(query, error))
        return false;
    if (query.numRowsAffected() < 1)
        return failed(error, QStringLiteral("这条详细信息已不在数据库中，无法修改。"));
    return true;
}

bool deleteLine(QSqlDatabase db, qint64 id, QString *error)
{
    QSqlQuery query(db);
    if (!data::prepare(query, statements::deleteLine, error))
        return false;
    query.bindValue(QStringLiteral(":id"), id);
    return data::exec(query, error);
}

} // namespace tesvane::editor::linewrites
