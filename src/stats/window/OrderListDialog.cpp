#include "OrderListDialog.h"

#include "stats/StatsText.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tesvane::stats {

OrderListDialog::OrderListDialog(QSqlDatabase db, StatsFilter filter, QStringList groupValues,
                                 OrderOpener opener, QWidget *parent)
    : QDialog(parent), m_db(std::move(db)), m_filter(std::move(filter)),
      m_groupValues(std::move(groupValues)), m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("OrderListDialog"));
    setWindowTitle(QStringLiteral("订单：") + m_groupValues.join(QStringLiteral(" / ")));
    setFont(ui::yaheiFont());
    resize(860, 420);
    ui::keepOnScreen(this);
    dbg1 = new QTableWidget(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setColumnCount(8);
    dbg1->setHorizontalHeaderLabels({QStringLiteral("检尺日期"), QStringLiteral("订单编号"),
                                     QStringLiteral("订单类型"), QStringLiteral("客户名称"),
                                     QStringLiteral("经手人"), QStringLiteral("根数"),
                                     QStringLiteral("材积"), QStringLiteral("价值")});
    dbg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg1->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg1->horizontalHeader()->setStretchLastSection(true);
    dbg1->setColumnWidth(1, 180);
    connect(dbg1, &QTableWidget::cellDoubleClicked, this, [this](int row) { openRow(row); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbg1);
}

bool OrderListDialog::reload()
{
    const QString error = listOrders(m_db, m_filter, m_groupValues, &m_orders);
    if (!error.isEmpty()) {
        ui::Messages::error(this, error);
        return false;
    }
    dbg1->setRowCount(int(m_orders.size()));
    for (int row = 0; row < m_orders.size(); ++row) {
        const OrderRow &order = m_orders[row];
        const QStringList texts = {order.date, order.number, order.kind, order.customer,
                                   order.handler, QString::number(order.figures.pieces),
                                   volumeText(order.figures.volume), valueText(order.figures.value)};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (column >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbg1->setItem(row, column, item);
        }
    }
    return true;
}

void OrderListDialog::openRow(int row)
{
    if (row < 0 || row >= m_orders.size() || !m_opener)
        return;
    m_opener(m_orders[row].number);
    // The order may have changed while it was open.
    reload();
}

} // namespace tesvane::stats
