#include "OrderWriter.h"

#include "LineSetModel.h"
#include "LineStatements.h"
#include "LineWrites.h"
#include "data/Names.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace tesvane::editor {

namespace {

// Binds the header columns both statements share; the sums go in as the
// footer texts, strictly checked for their numeric columns.
bool bindHeader(QSqlQuery &query, const OrderHeader &header, const LineSums &sums,
                QString *error)
{
    query.bindValue(QStringLiteral(":date"), header.date.toString(data::names::dateFormat));
    query.bindValue(QStringLiteral(":customer"), header.customer);
    query.bindValue(QStringLiteral(":handler"), header.handler);
    query.bindValue(QStringLiteral(":number"), header.number);
    query.bindValue(QStringLiteral(":species"), header.species);
    using data::NumberColumn;
    return data::bindNumberText(query, QStringLiteral(":value"), sums.valueText(),
                                NumberColumn::Currency, error)
        && data::bindNumberText(query, QStringLiteral(":volume"), sums.volumeText(),
                                NumberColumn::Real, error)
        && data::bindNumberText(query, QStringLiteral(":pieces"), sums.piecesText(),
                                NumberColumn::Integer, error);
}

// 1 when the header was stored, 0 when the statement stored nothing, -1 on
// an engine error.
int insertHeader(QSqlDatabase db, const OrderHeader &header, const LineSums &sums,
                 QString *error)
{
    QSqlQuery query(db);
    if (!data::prepare(query, statements::insertHeader, error)
        || !bindHeader(query, header, sums, error))
        return -1;
    query.bindValue(QStringLiteral(":kind"), header.kind);
    if (!data::exec(query, error))
        return -1;
    return query.numRowsAffected() < 1 ? 0 : 1;
}

int updateHeader(QSqlDatabase db, const OrderHeader &header, const LineSums &sums,
                 QString *error)
{
    QSqlQuery query(db);
    if (!data::prepare(query, statements::rewriteHeader, error)
        || !bindHeader(query, header, sums, error))
        return -1;
    query.bindValue(QStringLiteral(":key"), header.number);
    if (!data::exec(query, error))
        return -1;
    return query.numRowsAffected() < 1 ? 0 : 1;
}

} // namespace

SaveResult OrderWriter::saveNewOrder(const OrderHeader &header, LineSetModel &lines)
{
    SaveResult result;
    if (lines.writeMode() != LineSetModel::WriteMode::Pending) {
        result.error = QStringLiteral("只有新建的订单才能这样保存。");
        return result;
    }
    const LineSums sums = lines.sums();
    data::Transaction transaction(m_db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }

    // A later save rewrites the header the first one stored: one header per
    // order number. Should that header be gone, the save stores it anew.
    int stored = 0;
    if (lines.orderStored())
        stored = updateHeader(m_db, header, sums, &result.error);
    if (stored == 0)
        stored = insertHeader(m_db, header, sums, &result.error);
    if (stored != 1)
        return result;

    for (const qint64 id : lines.pendingDeletions()) {
        if (!linewrites::deleteLine(m_db, id, &result.error))
            return result;
    }
    QHash<int, qint64> newIds;
    linewrites::LineInserter inserter(m_db);
    for (int row = 0; row < lines.lineCount(); ++row) {
        const TallyLine &line = lines.line(row);
        if (!line.isWritten()) {
            qint64 id = 0;
            if (!inserter.insert(line, &id, &result.error))
                return result;
            newIds.insert(row, id);
        } else if (line.changed && !linewrites::updateLine(m_db, line, true, &result.error)) {
            return result;
        }
    }
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    lines.markSaved(newIds);
    result.ok = true;
    return result;
}

QString OrderWriter::rewriteHeader(const OrderHeader &header, const LineSums &sums)
{
    QString error;
    const int stored = updateHeader(m_db, header, sums, &error);
    if (stored == 0)
        return QStringLiteral("数据库中找不到订单“%1”，无法修改。").arg(header.number);
    return stored == 1 ? QString() : error;
}

} // namespace tesvane::editor
