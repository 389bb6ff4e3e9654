#include "LineSetModel.h"

#include "LineWrites.h"
#include "data/LineTable.h"
#include "data/PackingRowTable.h"
#include "data/Sql.h"
#include "rules/NumberText.h"
#include "rules/SizeUnits.h"

namespace tesvane::editor {

namespace {

QVariant asDouble(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

QVariant asInteger(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

// Rows read at a time when the grid shows a stored order (about two
// screenfuls: opening an order reads little more than it shows), and how
// many such pages are kept.
constexpr int pageSize = 50;
constexpr int keptPages = 200;

// A tally line as the packing rows name it: species, 长 and 径 (the same
// numbers in both tables, compared as the grid shows them).
QString lineKey(const QString &species, double length, qlonglong diameter)
{
    return species + u'\n' + rules::generalText(length) + u'\n' + QString::number(diameter);
}

bool isIntegerColumn(int column)
{
    return column == ColDiameter || column == ColHeight || column == ColPieces;
}

} // namespace

LineSetModel::LineSetModel(QObject *parent) : QAbstractTableModel(parent) {}

int LineSetModel::columnWidth(int column)
{
    switch (column) {
    case ColSpecies:
        return 70;
    case ColVolume:
    case ColValue:
        return 100;
    default:
        return 80;
    }
}

void LineSetModel::setDiameterTitle(const QString &title)
{
    m_diameterTitle = title;
    emit headerDataChanged(Qt::Horizontal, ColDiameter, ColDiameter);
}

void LineSetModel::replaceAll(QList<TallyLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_deletedIds.clear();
    m_ids.clear();
    m_pages.clear();
    m_storedSums = {};
    m_givenSizes.clear();
    endResetModel();
    emit sumsChanged();
}

void LineSetModel::startPending(const QString &orderNumber)
{
    m_mode = WriteMode::Pending;
    m_db = {};
    m_orderNumber = orderNumber;
    m_orderStored = false;
    replaceAll({});
}

void LineSetModel::reset()
{
    startPending({});
}

QString LineSetModel::loadOrder(QSqlDatabase db, const QString &orderNumber)
{
    beginResetModel();
    m_mode = WriteMode::Immediate;
    m_db = db;
    m_orderNumber = orderNumber;
    m_orderStored = true;
    m_lines.clear();
    m_deletedIds.clear();
    m_pages.clear();
    m_ids.clear();
    m_storedSums = {};
    m_givenSizes.clear();
    m_readErrorTold = false;
    // The order keeps only its IDs until the grid shows the rows; the sums
    // are each line's values as the grid reads them, so they come out as
    // the editor's own sums of the same lines, whatever the columns hold.
    const QString error = data::LineTable(db).readIdsAndSums(orderNumber, &m_ids, &m_storedSums);
    if (error.isEmpty())
        readGivenSizes();
    endResetModel();
    emit sumsChanged();
    return error;
}

void LineSetModel::readGivenSizes()
{
    QHash<QString, rules::GivenSizeList> lists;
    const QString error = data::PackingRowTable(m_db).givenSizesByLine(
        m_orderNumber, [&](const data::GivenSizeRow &row) {
            const auto lengthUnit = rules::sizeUnitFromCode(row.givenLengthUnit);
            const auto diameterUnit = rules::sizeUnitFromCode(row.givenDiameterUnit);
            if (!lengthUnit || !diameterUnit)
                return;
            const rules::Size length{row.givenLength, *lengthUnit};
            const rules::Size diameter{row.givenDiameter, *diameterUnit};
            if (rules::differsFromCheckSize(length, diameter, row.length, row.diameter))
                lists[lineKey(row.species, row.length, row.diameter)].add(length, diameter);
        });
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        m_givenSizes.insert(it.key(), it.value().text());
    // The lines themselves were read: they show, and the failure is told
    // as a failed read of rows is.
    if (!error.isEmpty() && !m_readErrorTold) {
        m_readErrorTold = true;
        QMetaObject::invokeMethod(this, [this, error] { emit readFailed(error); },
                                  Qt::QueuedConnection);
    }
}

QString LineSetModel::givenSizeOf(const TallyLine &line) const
{
    if (!immediate())
        return line.givenSize;
    if (m_givenSizes.isEmpty() || line.length.isNull() || line.diameter.isNull())
        return {};
    return m_givenSizes.value(
        lineKey(line.species, line.length.toDouble(), line.diameter.toLongLong()));
}

int LineSetModel::lineCount() const
{
    return int(immediate() ? m_ids.size() : m_lines.size());
}

TallyLine LineSetModel::line(int row) const
{
    return immediate() ? storedLine(row) : m_lines.at(row);
}

void LineSetModel::loadPage(int page) const
{
    if (m_pages.size() >= keptPages)
        m_pages.clear();
    const int first = page * pageSize;
    const int count = qMin(pageSize, int(m_ids.size()) - first);
    QList<TallyLine> rows(count);
    QHash<qint64, int> rowOfId;
    for (int i = 0; i < count; ++i) {
        rows[i].id = m_ids.at(first + i);
        rows[i].orderNumber = m_orderNumber;
        rowOfId.insert(rows[i].id, i);
    }
    QString error;
    QList<data::LineRow> read;
    if (count > 0)
        error = data::LineTable(m_db).readRange(m_orderNumber, rows.first().id, rows.last().id, &read);
    for (const data::LineRow &stored : std::as_const(read)) {
        const auto at = rowOfId.constFind(stored.id);
        if (at == rowOfId.cend())
            continue;
        TallyLine &line = rows[*at];
        line.species = stored.species;
        line.orderNumber = stored.orderNumber;
        line.length = asDouble(stored.length);
        line.height = asInteger(stored.height);
        line.diameter = asInteger(stored.diameter);
        line.pieces = asInteger(stored.pieces);
        line.volume = asDouble(stored.volume);
        line.unitPrice = asDouble(stored.unitPrice);
        line.value = asDouble(stored.value);
    }
    // A page that could not be read is not kept: it is read again the next
    // time it is asked for. Its rows show empty meanwhile; the error is told
    // once (it is read on every repaint), after the painting that asked.
    if (error.isEmpty()) {
        m_pages.insert(page, std::move(rows));
    } else if (!m_readErrorTold) {
        m_readErrorTold = true;
        auto *self = const_cast<LineSetModel *>(this);
        QMetaObject::invokeMethod(self, [self, error] { emit self->readFailed(error); },
                                  Qt::QueuedConnection);
    }
}

const TallyLine &LineSetModel::storedLine(int row) const
{
    const int page = row / pageSize;
    if (!m_pages.contains(page))
        loadPage(page);
    const auto loaded = m_pages.constFind(page);
    if (loaded != m_pages.cend())
        return loaded->at(row % pageSize);
    m_unreadLine = TallyLine();
    m_unreadLine.id = m_ids.at(row);
    m_unreadLine.orderNumber = m_orderNumber;
    return m_unreadLine;
}

TallyLine *LineSetModel::cachedLine(int row)
{
    const auto page = m_pages.find(row / pageSize);
    return page == m_pages.end() ? nullptr : &(*page)[row % pageSize];
}

QString LineSetModel::appendLine(const LineTexts &texts)
{
    QString error;
    auto line = lineFromTexts(m_orderNumber, texts, &error);
    if (!line)
        return error;
    return appendLine(std::move(*line));
}

QString LineSetModel::appendLine(TallyLine made)
{
    QString error;
    made.orderNumber = m_orderNumber;
    made.id = 0;
    std::optional<TallyLine> line = std::move(made);
    if (m_mode == WriteMode::Immediate) {
        error = data::writeInTransaction(m_db, [&](QString *why) {
            return linewrites::insertLine(m_db, *line, &line->id, why);
        });
        if (!error.isEmpty())
            return error;
    }
    const int row = lineCount();
    beginInsertRows({}, row, row);
    if (immediate()) {
        m_ids.append(line->id);
        if (row % pageSize != 0 && m_pages.contains(row / pageSize))
            m_pages[row / pageSize].append(*line);
        data::addLine(&m_storedSums, line->pieces, line->volume, line->value);
    } else {
        m_lines.append(*line);
    }
    endInsertRows();
    emit sumsChanged();
    return {};
}

QString LineSetModel::changeLine(int row, const LineTexts &texts, bool withHeight)
{
    if (row < 0 || row >= lineCount())
        return QStringLiteral("该订单没有可修改的详细信息，请先计算或选择一条详细信息。");
    QString error;
    auto values = lineFromTexts(m_orderNumber, texts, &error);
    if (!values)
        return error;
    const TallyLine before = line(row);
    TallyLine changed = before;
    changed.species = values->species;
    changed.length = values->length;
    changed.diameter = values->diameter;
    if (withHeight)
        changed.height = values->height;
    changed.pieces = values->pieces;
    changed.volume = values->volume;
    changed.unitPrice = values->unitPrice;
    changed.value = values->value;
    if (m_mode == WriteMode::Immediate) {
        error = data::writeInTransaction(m_db, [&](QString *why) {
            return linewrites::updateLine(m_db, changed, withHeight, why);
        });
        if (!error.isEmpty())
            return error;
    } else if (changed.isWritten()) {
        changed.changed = true;
    }
    if (immediate()) {
        if (TallyLine *cached = cachedLine(row))
            *cached = changed;
        data::subtractLine(&m_storedSums, before.pieces, before.volume, before.value);
        data::addLine(&m_storedSums, changed.pieces, changed.volume, changed.value);
    } else {
        m_lines[row] = changed;
    }
    emit dataChanged(index(row, 0), index(row, LineColumnCount - 1));
    emit sumsChanged();
    return {};
}

QString LineSetModel::removeLine(int row)
{
    if (row < 0 || row >= lineCount())
        return QStringLiteral("没有可删除的详细信息。");
    const TallyLine line = this->line(row);
    if (m_mode == WriteMode::Immediate) {
        const QString error = data::writeInTransaction(
            m_db, [&](QString *why) { return linewrites::deleteLine(m_db, line.id, why); });
        if (!error.isEmpty())
            return error;
    } else if (line.isWritten()) {
        m_deletedIds.append(line.id);
    }
    beginRemoveRows({}, row, row);
    if (immediate()) {
        m_ids.removeAt(row);
        // The rows after it move up a place: their pages are read anew.
        m_pages.clear();
        data::subtractLine(&m_storedSums, line.pieces, line.volume, line.value);
    } else {
        m_lines.removeAt(row);
    }
    endRemoveRows();
    emit sumsChanged();
    return {};
}

data::LineSums LineSetModel::sums() const
{
    if (immediate())
        return m_storedSums;
    data::LineSums sums;
    for (const TallyLine &line : m_lines)
        data::addLine(&sums, line.pieces, line.volume, line.value);
    return sums;
}

QList<qint64> LineSetModel::storedIds() const
{
    if (immediate())
        return m_ids;
    QList<qint64> ids;
    for (const TallyLine &line : m_lines) {
        if (line.isWritten())
            ids.append(line.id);
    }
    return ids;
}

QString LineSetModel::footerText(int column) const
{
    switch (column) {
    case ColPieces:
        return sums().piecesText();
    case ColVolume:
        return sums().volumeText();
    case ColValue:
        return sums().valueText();
    default:
        return {};
    }
}

bool LineSetModel::hasPendingWrites() const
{
    if (m_mode != WriteMode::Pending)
        return false;
    if (!m_deletedIds.isEmpty())
        return true;
    for (const TallyLine &line : m_lines) {
        if (!line.isWritten() || line.changed)
            return true;
    }
    return false;
}

void LineSetModel::markSaved(const QHash<int, qint64> &newIdsByRow, const QString &orderNumber)
{
    for (auto it = newIdsByRow.cbegin(); it != newIdsByRow.cend(); ++it) {
        if (it.key() >= 0 && it.key() < m_lines.size())
            m_lines[it.key()].id = it.value();
    }
    m_orderNumber = orderNumber;
    for (TallyLine &line : m_lines) {
        line.changed = false;
        line.orderNumber = orderNumber;
    }
    m_deletedIds.clear();
    m_orderStored = true;
}

int LineSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount();
}

int LineSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LineColumnCount;
}

QVariant LineSetModel::columnValueOf(const TallyLine &line, int column)
{
    switch (column) {
    case ColSpecies:
        return line.species;
    case ColLength:
        return line.length;
    case ColDiameter:
        return line.diameter;
    case ColHeight:
        return line.height;
    case ColPieces:
        return line.pieces;
    case ColVolume:
        return line.volume;
    case ColUnitPrice:
        return line.unitPrice;
    case ColValue:
        return line.value;
    default:
        return {};
    }
}

QVariant LineSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lineCount())
        return {};
    const TallyLine &line = immediate() ? storedLine(index.row()) : m_lines.at(index.row());
    const QVariant value = columnValueOf(line, index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (value.isNull() || index.column() == ColSpecies)
            return value.toString();
        // The grid shows plain numbers: no group separators, no exponent
        // for ordinary sizes, whatever the locale.
        return isIntegerColumn(index.column()) ? QString::number(value.toLongLong())
                                               : rules::generalText(value.toDouble());
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        return index.column() == ColSpecies ? int(Qt::AlignCenter)
                                            : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        // An imported line's check size beside the size the supplier gave.
        if (index.column() != ColLength && index.column() != ColDiameter)
            return {};
        const QString given = givenSizeOf(line);
        return given.isEmpty() ? QVariant() : QVariant(QStringLiteral("来货尺寸：") + given);
    }
    default:
        return {};
    }
}

QVariant LineSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColSpecies:
        return data::columnTitles::species;
    case ColLength:
        return data::columnTitles::length;
    case ColDiameter:
        return m_diameterTitle;
    case ColHeight:
        return data::columnTitles::height;
    case ColPieces:
        return data::columnTitles::pieces;
    case ColVolume:
        return data::columnTitles::volume;
    case ColUnitPrice:
        return data::columnTitles::unitPrice;
    case ColValue:
        return data::columnTitles::value;
    default:
        return {};
    }
}

bool LineSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                 int role)
{
    if (orientation != Qt::Horizontal || section != ColDiameter
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    setDiameterTitle(value.toString());
    return true;
}

} // namespace tesvane::editor
