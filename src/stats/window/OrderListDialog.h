#pragma once

#include "stats/StatsQuery.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QTableWidget;

namespace tesvane::stats {

// The orders of one group of the statistics, with the figures of their
// covered lines; a double click on an order opens it (in the editor's
// review mode) and the list is read again when the editor has closed.
class OrderListDialog : public QDialog
{
    Q_OBJECT
public:
    using OrderOpener = std::function<void(const QString &orderNumber)>;

    OrderListDialog(QSqlDatabase db, StatsFilter filter, QStringList groupValues,
                    OrderOpener opener, QWidget *parent = nullptr);

    // Reads the orders; false (and the message shown) when the query fails.
    bool reload();

    QTableWidget *dbg1 = nullptr; // the orders
    const QList<OrderRow> &orders() const { return m_orders; }

private:
    void openRow(int row);

    QSqlDatabase m_db;
    StatsFilter m_filter;
    QStringList m_groupValues;
    OrderOpener m_opener;
    QList<OrderRow> m_orders;
};

} // namespace tesvane::stats
