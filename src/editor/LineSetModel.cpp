#include "LineSetModel.h"

#include "LineStatements.h"
#include "LineWrites.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "rules/NumberText.h"

#include <QSqlQuery>
#include <QSqlRecord>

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
    m_mode = WriteMode::Immediate;
    m_db = db;
    m_orderNumber = orderNumber;
    m_orderStored = true;
    QList<TallyLine> lines;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString error;
    if (data::prepare(query, statements::selectLines, &error)) {
        query.bindValue(QStringLiteral(":number"), orderNumber);
        if (data::exec(query, &error)) {
            namespace n = data::names;
            const QSqlRecord r = query.record();
            const int id = r.indexOf(n::lineId);
            const int species = r.indexOf(n::lineSpecies);
            const int number = r.indexOf(n::lineOrderNumber);
            const int length = r.indexOf(n::length);
            const int height = r.indexOf(n::height);
            const int diameter = r.indexOf(n::diameter);
            const int pieces = r.indexOf(n::pieces);
            const int volume = r.indexOf(n::volume);
            const int price = r.indexOf(n::unitPrice);
            const int value = r.indexOf(n::value);
            while (query.next()) {
                TallyLine line;
                line.id = query.value(id).toLongLong();
                line.species = query.value(species).toString();
                line.orderNumber = query.value(number).toString();
                line.length = asDouble(query.value(length));
                line.height = asInteger(query.value(height));
                line.diameter = asInteger(query.value(diameter));
                line.pieces = asInteger(query.value(pieces));
                line.volume = asDouble(query.value(volume));
                line.unitPrice = asDouble(query.value(price));
                line.value = asDouble(query.value(value));
                lines.append(line);
            }
        }
    }
    replaceAll(error.isEmpty() ? std::move(lines) : QList<TallyLine>{});
    return error;
}

QString LineSetModel::appendLine(const LineTexts &texts)
{
    QString error;
    auto line = lineFromTexts(m_orderNumber, texts, &error);
    if (!line)
        return error;
    if (m_mode == WriteMode::Immediate
        && !linewrites::insertLine(m_db, *line, &line->id, &error))
        return error;
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(*line);
    endInsertRows();
    emit sumsChanged();
    return {};
}

QString LineSetModel::changeLine(int row, const LineTexts &texts, bool withHeight)
{
    if (row < 0 || row >= m_lines.size())
        return QStringLiteral("该订单没有可修改的详细信息，请先计算或选择一条详细信息。");
    QString error;
    auto values = lineFromTexts(m_orderNumber, texts, &error);
    if (!values)
        return error;
    TallyLine changed = m_lines.at(row);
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
        if (!linewrites::updateLine(m_db, changed, withHeight, &error))
            return error;
    } else if (changed.isWritten()) {
        changed.changed = true;
    }
    m_lines[row] = changed;
    emit dataChanged(index(row, 0), index(row, LineColumnCount - 1));
    emit sumsChanged();
    return {};
}

QString LineSetModel::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return QStringLiteral("没有可删除的详细信息。");
    const TallyLine &line = m_lines.at(row);
    if (m_mode == WriteMode::Immediate) {
        QString error;
        if (!linewrites::deleteLine(m_db, line.id, &error))
            return error;
    } else if (line.isWritten()) {
        m_deletedIds.append(line.id);
    }
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    emit sumsChanged();
    return {};
}

LineSums LineSetModel::sums() const
{
    LineSums sums;
    for (const TallyLine &line : m_lines) {
        sums.pieces += line.pieces.toLongLong();
        sums.volume += rules::Fixed4::fromNumber(line.volume.toDouble());
        sums.value += rules::Fixed4::fromNumber(line.value.toDouble());
    }
    return sums;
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

void LineSetModel::markSaved(const QHash<int, qint64> &newIdsByRow)
{
    for (auto it = newIdsByRow.cbegin(); it != newIdsByRow.cend(); ++it) {
        if (it.key() >= 0 && it.key() < m_lines.size())
            m_lines[it.key()].id = it.value();
    }
    for (TallyLine &line : m_lines)
        line.changed = false;
    m_deletedIds.clear();
    m_orderStored = true;
}

int LineSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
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
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const QVariant value = columnValueOf(m_lines.at(index.row()), index.column());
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
        return QStringLiteral("材种");
    case ColLength:
        return QStringLiteral("长(M)");
    case ColDiameter:
        return m_diameterTitle;
    case ColHeight:
        return QStringLiteral("高(CM)");
    case ColPieces:
        return QStringLiteral("根");
    case ColVolume:
        return QStringLiteral("材积");
    case ColUnitPrice:
        return QStringLiteral("单价(元)");
    case ColValue:
        return QStringLiteral("价值(元)");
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
