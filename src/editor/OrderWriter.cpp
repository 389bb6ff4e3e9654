#include "OrderWriter.h"

#include "LineSetModel.h"
#include "LineWrites.h"
#include "OrderNumber.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "data/Sql.h"
#include "data/YardTallyTable.h"

#include <QSet>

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

// Lines phones stored in the order meanwhile are never overwritten by the
// editor's sums: when the order holds phone lines the editor does not
// know, the header's sums are made again from every stored line. The count
// of such lines, or -1 and *error.
int keepPhoneLines(QSqlDatabase db, const QString &number, const QList<qint64> &knownIds,
                   QString *error)
{
    QList<qint64> phoneLines;
    *error = data::YardTallyTable(db).phoneLineIds(number, &phoneLines);
    if (!error->isEmpty())
        return -1;
    if (phoneLines.isEmpty())
        return 0;
    const QSet<qint64> known(knownIds.begin(), knownIds.end());
    int unknown = 0;
    for (const qint64 id : phoneLines)
        unknown += known.contains(id) ? 0 : 1;
    if (unknown > 0 && !data::OrderTable(std::move(db)).rewriteSumsFromLines(number, error))
        return -1;
    return unknown;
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
        stored.number = freeOrderNumber(m_db, header.number, &result.error);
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
    QList<qint64> knownIds = lines.storedIds();
    knownIds.append(newIds.values());
    const int phoneLines = firstSave ? 0 : keepPhoneLines(m_db, stored.number, knownIds, &result.error);
    if (phoneLines < 0)
        return result;
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    lines.markSaved(newIds, stored.number);
    result.ok = true;
    result.number = stored.number;
    result.phoneLinesAdded = phoneLines;
    return result;
}

QString OrderWriter::rewriteHeader(const HeaderToWrite &header, const data::LineSums &sums,
                                   const QList<qint64> &knownIds, int *phoneLinesAdded)
{
    int phoneLines = 0;
    const QString error = data::writeInTransaction(m_db, [&](QString *writeError) {
        const int stored = updateHeader(m_db, header, sums, writeError);
        if (stored == 0)
            *writeError = QStringLiteral("数据库中找不到订单“%1”，无法修改。").arg(header.number);
        if (stored != 1)
            return false;
        phoneLines = keepPhoneLines(m_db, header.number, knownIds, writeError);
        return phoneLines >= 0;
    });
    if (phoneLinesAdded)
        *phoneLinesAdded = error.isEmpty() ? phoneLines : 0;
    return error;
}

} // namespace tesvane::editor
