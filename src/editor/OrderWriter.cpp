#include "OrderWriter.h"

#include "LineSetModel.h"
#include "LineWrites.h"
#include "OrderNumber.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "data/Sql.h"

#include <optional>

namespace tesvane::editor {

namespace {

// The header row of the boxes and the sums; the sums are the footer texts,
// strictly checked for their numeric columns.
std::optional<data::StoredHeaderRow> headerRow(const HeaderToWrite &header, const data::LineSums &sums,
                                         QString *error)
{
    using data::NumberColumn;
    const auto value = data::columnValue(sums.valueText(), NumberColumn::Currency, error);
    const auto volume = value ? data::columnValue(sums.volumeText(), NumberColumn::Real, error)
                              : std::nullopt;
    const auto pieces = volume ? data::columnValue(sums.piecesText(), NumberColumn::Integer, error)
                               : std::nullopt;
    if (!pieces)
        return std::nullopt;
    return data::StoredHeaderRow{header.kind,    header.number,
                           header.customer, header.handler,
                           header.species, header.date.toString(data::names::dateFormat),
                           *pieces,        *volume,
                           *value};
}

// 1 when the header was stored, 0 when the statement stored nothing, -1 on
// an engine error.
int insertHeader(QSqlDatabase db, const HeaderToWrite &header, const data::LineSums &sums,
                 QString *error)
{
    const auto row = headerRow(header, sums, error);
    return row ? qMin(1, data::OrderTable(std::move(db)).insert(*row, error)) : -1;
}

int updateHeader(QSqlDatabase db, const HeaderToWrite &header, const data::LineSums &sums,
                 QString *error)
{
    const auto row = headerRow(header, sums, error);
    return row ? qMin(1, data::OrderTable(std::move(db)).rewrite(header.number, *row, error)) : -1;
}

// Whether any header or line already carries the number.
bool numberTaken(QSqlDatabase db, const QString &number, bool *taken, QString *error)
{
    return data::OrderTable(std::move(db)).numberInUse(number, taken, error);
}

// The header's number, or the first free one after it (same prefix, one
// millisecond later each time). Empty, with *error, when none can be made.
QString freeNumber(QSqlDatabase db, const QString &number, QString *error)
{
    QString candidate = number;
    for (;;) {
        bool taken = false;
        if (!numberTaken(db, candidate, &taken, error))
            return {};
        if (!taken)
            return candidate;
        candidate = nextOrderNumber(candidate);
        if (candidate.isEmpty()) {
            *error = QStringLiteral("订单编号“%1”已被其他订单使用。").arg(number);
            return {};
        }
    }
}

} // namespace

SaveResult OrderWriter::saveNewOrder(const HeaderToWrite &header, LineSetModel &lines,
                                     const FirstSaveWrite &firstSaveWrite)
{
    SaveResult result;
    if (lines.writeMode() != LineSetModel::WriteMode::Pending) {
        result.error = QStringLiteral("只有新建的订单才能这样保存。");
        return result;
    }
    const data::LineSums sums = lines.sums();
    data::Transaction transaction(m_db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }

    // A later save rewrites the header the first one stored: one header per
    // order number. Should that header be gone, the save stores it anew.
    HeaderToWrite stored = header;
    int written = 0;
    const bool firstSave = !lines.orderStored();
    if (!firstSave) {
        written = updateHeader(m_db, stored, sums, &result.error);
    } else {
        stored.number = freeNumber(m_db, header.number, &result.error);
        if (stored.number.isEmpty())
            return result;
    }
    if (written == 0)
        written = insertHeader(m_db, stored, sums, &result.error);
    if (written != 1)
        return result;

    for (const qint64 id : lines.pendingDeletions()) {
        if (!linewrites::deleteLine(m_db, id, &result.error))
            return result;
    }
    QHash<int, qint64> newIds;
    linewrites::LineInserter inserter(m_db);
    for (int row = 0; row < lines.lineCount(); ++row) {
        TallyLine line = lines.line(row);
        line.orderNumber = stored.number;
        if (!line.isWritten()) {
            qint64 id = 0;
            if (!inserter.insert(line, &id, &result.error))
                return result;
            newIds.insert(row, id);
        } else if (line.changed && !linewrites::updateLine(m_db, line, true, &result.error)) {
            return result;
        }
    }
    if (firstSave && firstSaveWrite && !firstSaveWrite(m_db, stored.number, &result.error))
        return result;
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    lines.markSaved(newIds, stored.number);
    result.ok = true;
    result.number = stored.number;
    return result;
}

QString OrderWriter::rewriteHeader(const HeaderToWrite &header, const data::LineSums &sums)
{
    return data::writeInTransaction(m_db, [&](QString *error) {
        const int stored = updateHeader(m_db, header, sums, error);
        if (stored == 0)
            *error = QStringLiteral("数据库中找不到订单“%1”，无法修改。").arg(header.number);
        return stored == 1;
    });
}

} // namespace tesvane::editor
