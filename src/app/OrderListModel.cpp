#include "OrderListModel.h"

#include "data/Names.h"
#include "data/OrderList.h"
#include "data/Sql.h"
#include "rules/NumberText.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tesvane::app {

OrderListModel::OrderListModel(QSqlDatabase db, QObject *parent)
    : QSqlQueryModel(parent), m_db(std::move(db))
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
    return run(data::orderlist::searchStatement, data::trimBlanks(searchBoxText), true);
}

QString OrderListModel::refresh()
{
    return run(m_lastTemplate, m_lastSearch, m_lastBound);
}

QString OrderListModel::run(const QString &statementTemplate, const QString &searchText,
                            bool bindSearch)
{
    m_lastTemplate = statementTemplate;
    m_lastSearch = searchText;
    m_lastBound = bindSearch;
    clear();
    QSqlQuery query(m_db);
    query.setForwardOnly(false);
    QString error;
    if (!data::prepare(query, statementTemplate, &error))
        return error;
    if (bindSearch) {
        const QString pattern = QLatin1Char('%') + searchText + QLatin1Char('%');
        query.bindValue(QStringLiteral(":number"), pattern);
        query.bindValue(QStringLiteral(":customer"), pattern);
    }
    if (!data::exec(query, &error))
        return error;
    // The rows come in as the grid scrolls to them (fetchMore): a list of
    // 100,000 orders opens as fast as one of a hundred. Row numbers are
    // positions, which need no count of the rows not yet read.
    setQuery(std::move(query));
    return {};
}

int OrderListModel::serialColumn() const
{
    return record().indexOf(data::names::orderSerial);
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QSqlQueryModel::data(index, role);
    if (index.column() == serialColumn())
        return index.row() + 1;
    // The view would paint a number with six significant digits (475398.27
    // as 475398); the sums show whole, as the editor's footers show them.
    const QString field = record().fieldName(index.column());
    if (field == data::names::totalVolume || field == data::names::totalValue) {
        const QVariant stored = QSqlQueryModel::data(index, role);
        return stored.isNull() ? stored : QVariant(rules::generalText(stored.toDouble()));
    }
    return QSqlQueryModel::data(index, role);
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The left row indicator carries no numbers: the 序号 column does.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QSqlQueryModel::headerData(section, orientation, role);
}

} // namespace tesvane::app
