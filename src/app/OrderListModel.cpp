#include "OrderListModel.h"

#include "data/Names.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"


namespace tesvane::app {

namespace {

// About a screenful: opening the list reads no more than it shows.
constexpr int pageRows = 50;

} // namespace

// Stores the values read into a page's cells.
class OrderListModel::PageFiller final : public data::OrderListSink
{
public:
    PageFiller(Page &page, QStringDecoder &utf8) : m_page(page), m_utf8(utf8) {}

    void null() override { m_page.cells.emplace_back(); }
    void integer(qint64 value) override
    {
        Cell &cell = m_page.cells.emplace_back();
        cell.kind = Cell::Integer;
        cell.integer = value;
    }
    void real(double value) override
    {
        Cell &cell = m_page.cells.emplace_back();
        cell.kind = Cell::Real;
        cell.real = value;
    }
    void utf8Text(const char *text, qsizetype bytes) override
    {
        // Decoded straight into the page's texts: a UTF-8 text never has
        // more UTF-16 units than bytes.
        QString &texts = m_page.texts;
        const qsizetype start = texts.size();
        texts.resize(start + bytes);
        QChar *end = m_utf8.appendToBuffer(texts.data() + start, QByteArrayView(text, bytes));
        texts.resize(end - texts.constData());
        addText(start);
    }
    void text(const QString &value) override
    {
        const qsizetype start = m_page.texts.size();
        m_page.texts.append(value);
        addText(start);
    }
    void other(const QVariant &value) override
    {
        Cell &cell = m_page.cells.emplace_back();
        cell.kind = Cell::Other;
        cell.otherIndex = m_page.others.size();
        m_page.others.append(value);
    }

private:
    void addText(qsizetype start)
    {
        Cell &cell = m_page.cells.emplace_back();
        cell.kind = Cell::Text;
        cell.textStart = start;
        cell.length = qint32(m_page.texts.size() - start);
    }

    Page &m_page;
    QStringDecoder &m_utf8;
};

OrderListModel::OrderListModel(QSqlDatabase db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_list(std::move(db))
{
}

QString OrderListModel::showStartupList()
{
    return run(Shown::Startup, {});
}

QString OrderListModel::showAll()
{
    return run(Shown::All, {});
}

QString OrderListModel::search(const QString &searchBoxText)
{
    return run(Shown::Search, rules::trimBlanks(searchBoxText));
}

QString OrderListModel::refresh()
{
    return run(m_lastList, m_lastSearch);
}

void OrderListModel::close()
{
    m_list.close();
    m_record = QSqlRecord();
    m_columns = 0;
    m_serialColumn = m_volumeColumn = m_valueColumn = -1;
    m_pages = {};
    m_rows = 0;
    m_headers.clear();
}

QString OrderListModel::run(Shown list, const QString &searchText)
{
    m_lastList = list;
    m_lastSearch = searchText;
    beginResetModel();
    close();
    const QString error = list == Shown::Search  ? m_list.openSearch(searchText)
                          : list == Shown::All   ? m_list.openAll()
                                                 : m_list.openStartup();
    if (error.isEmpty()) {
        m_record = m_list.columns();
        m_columns = m_record.count();
        m_serialColumn = m_record.indexOf(data::names::orderSerial);
        m_volumeColumn = m_record.indexOf(data::names::totalVolume);
        m_valueColumn = m_record.indexOf(data::names::totalValue);
        // Row numbers are positions, which need no count of the rows not
        // yet read: a list of 100,000 orders opens as fast as one of a
        // hundred.
        QString readError;
        readPage(&readError);
        endResetModel();
        return readError;
    }
    endResetModel();
    return error;
}

int OrderListModel::readPage(QString *error)
{
    if (m_list.atEnd())
        return 0;
    Page page;
    page.cells.reserve(size_t(pageRows) * size_t(m_columns));
    // Pages hold texts of about the same length.
    if (!m_pages.empty())
        page.texts.reserve(m_pages.back().texts.size() + m_pages.back().texts.size() / 4);
    PageFiller filler(page, m_utf8);
    // At the end, or an engine error midway: the list keeps what it read,
    // and the error is told.
    const int read = m_list.read(pageRows, filler);
    if (m_list.atEnd())
        *error = m_list.error();
    if (read > 0) {
        m_pages.push_back(std::move(page));
        m_rows += read;
    }
    return read;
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
    return !parent.isValid() && !m_list.atEnd();
}

void OrderListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_list.atEnd())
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
