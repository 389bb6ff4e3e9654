#include "OrderListModel.h"

#include "data/Names.h"
#include "data/OrderList.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"

#include <QSqlError>


namespace tesvane::app {

namespace {

// About a screenful: opening the list reads no more than it shows.
constexpr int pageRows = 50;

} // namespace

OrderListModel::OrderListModel(QSqlDatabase db, QObject *parent)
    : QAbstractTableModel(parent), m_db(std::move(db))
{
}

QString OrderListModel::showStartupList()
{
    return run(data::orderlist::startupStatement, {}, false);
}

QString OrderListModel::showAll()
{
    return run(data::orderlist::allStatement, {}, false);
}

QString OrderListModel::search(const QString &searchBoxText)
{
    return run(data::orderlist::searchStatement, rules::trimBlanks(searchBoxText), true);
}

QString OrderListModel::refresh()
{
    return run(m_lastTemplate, m_lastSearch, m_lastBound);
}

void OrderListModel::close()
{
    m_query = QSqlQuery();
    m_moreRows = false;
    m_record = QSqlRecord();
    m_columns = 0;
    m_serialColumn = m_volumeColumn = m_valueColumn = -1;
    m_pages = {};
    m_rows = 0;
    m_headers.clear();
}

QString OrderListModel::run(const QString &statementTemplate, const QString &searchText,
                            bool bindSearch)
{
    m_lastTemplate = statementTemplate;
    m_lastSearch = searchText;
    m_lastBound = bindSearch;
    beginResetModel();
    close();
    QSqlQuery query(m_db);
    // Stepping once is all the list needs, where the engine allows it.
    query.setForwardOnly(data::SqlDialect(m_db).readsRowsAsStepped());
    QString error;
    if (data::prepare(query, statementTemplate, &error)) {
        if (bindSearch) {
            const QString pattern = QLatin1Char('%') + searchText + QLatin1Char('%');
            query.bindValue(QStringLiteral(":number"), pattern);
            query.bindValue(QStringLiteral(":customer"), pattern);
        }
        if (data::exec(query, &error)) {
            m_query = std::move(query);
            m_moreRows = true;
            m_record = m_query.record();
            m_columns = m_record.count();
            m_serialColumn = m_record.indexOf(data::names::orderSerial);
            m_volumeColumn = m_record.indexOf(data::names::totalVolume);
            m_valueColumn = m_record.indexOf(data::names::totalValue);
            // Row numbers are positions, which need no count of the rows
            // not yet read: a list of 100,000 orders opens as fast as one
            // of a hundred.
            readPage(&error);
        }
    }
    endResetModel();
    return error;
}

int OrderListModel::readPage(QString *error)
{
    Page page;
    page.cells.reserve(size_t(pageRows) * size_t(m_columns));
    // Pages hold texts of about the same length.
    if (!m_pages.empty())
        page.texts.reserve(m_pages.back().texts.size() + m_pages.back().texts.size() / 4);
    int read = 0;
    while (read < pageRows && m_moreRows) {
        if (!m_query.next()) {
            // The end, or an engine error midway: the list keeps what it
            // read, and the error is told.
            if (m_query.lastError().isValid())
                *error = m_query.lastError().text();
            m_moreRows = false;
            m_query.finish();
            break;
        }
        for (int column = 0; column < m_columns; ++column)
            page.cells.push_back(cellOf(page, m_query.value(column)));
        ++read;
    }
    if (read > 0) {
        m_pages.push_back(std::move(page));
        m_rows += read;
    }
    return read;
}

OrderListModel::Cell OrderListModel::cellOf(Page &page, const QVariant &value)
{
    Cell cell;
    if (value.isNull())
        return cell;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        cell.kind = Cell::Integer;
        cell.integer = value.toLongLong();
        break;
    case QMetaType::Double:
        cell.kind = Cell::Real;
        cell.real = value.toDouble();
        break;
    case QMetaType::QString: {
        const QString text = value.toString();
        cell.kind = Cell::Text;
        cell.textStart = page.texts.size();
        cell.length = qint32(text.size());
        page.texts.append(text);
        break;
    }
    default:
        cell.kind = Cell::Other;
        cell.otherIndex = page.others.size();
        page.others.append(value);
        break;
    }
    return cell;
}

QVariant OrderListModel::valueOf(int row, int column) const
{
    const Page &page = m_pages[size_t(row / pageRows)];
    const Cell &cell = page.cells[size_t(row % pageRows) * size_t(m_columns) + size_t(column)];
    switch (cell.kind) {
    case Cell::Integer:
        return cell.integer;
    case Cell::Real:
        return cell.real;
    case Cell::Text:
        return page.texts.mid(cell.textStart, cell.length);
    case Cell::Other:
        return page.others.at(cell.otherIndex);
    case Cell::Null:
        break;
    }
    return {};
}

bool OrderListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_moreRows;
}

void OrderListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_moreRows)
        return;
    // The rows are read first: only those that exist are announced.
    const int first = rowCount();
    QString error;
    const int read = readPage(&error);
    if (read > 0) {
        beginInsertRows({}, first, first + read - 1);
        endInsertRows();
    }
    if (!error.isEmpty())
        emit readFailed(error);
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int OrderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

int OrderListModel::serialColumn() const
{
    return m_serialColumn;
}

QSqlRecord OrderListModel::record(int row) const
{
    QSqlRecord result = m_record;
    if (row < 0 || row >= rowCount())
        return result;
    for (int column = 0; column < m_columns; ++column)
        result.setValue(column, valueOf(row, column));
    return result;
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant stored = valueOf(index.row(), index.column());
    if (role != Qt::DisplayRole)
        return stored;
    if (index.column() == m_serialColumn)
        return index.row() + 1;
    // The view would paint a number with six significant digits (475398.27
    // as 475398); the sums show whole, as the editor's footers show them.
    if (index.column() == m_volumeColumn || index.column() == m_valueColumn)
        return stored.isNull() ? stored : QVariant(rules::generalText(stored.toDouble()));
    return stored;
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The left row indicator carries no numbers: the 序号 column does.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString())
                                       : QAbstractTableModel::headerData(section, orientation, role);
    const auto titles = m_headers.constFind(section);
    if (titles != m_headers.cend()) {
        QVariant title = titles->value(role);
        if (!title.isValid() && role == Qt::DisplayRole)
            title = titles->value(Qt::EditRole);
        if (title.isValid())
            return title;
    }
    if (role == Qt::DisplayRole && section >= 0 && section < m_columns)
        return m_record.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool OrderListModel::setHeaderData(int section, Qt::Orientation orientation,
                                   const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return false;
    m_headers[section][role] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace tesvane::app
