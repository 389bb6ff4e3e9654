#pragma once

#include "data/OrderList.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace tesvane::app {

// The main list: order headers of 码单表 as the last query returned them.
// The 序号 column shows each row's 1-based position in the current result,
// whatever the table stores there, so the numbers restart after every query.
class OrderListModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit OrderListModel(QSqlDatabase db, QObject *parent = nullptr);

    // Re-query with one of the list's statements. On failure the list is left
    // closed and empty and the engine's message is returned.
    QString showStartupList();
    QString showAll();
    QString search(const QString &searchBoxText);
    // Runs the last statement again (the same search, if one was shown), so
    // the list shows what an order's change stored.
    QString refresh();

    int serialColumn() const;
    QSqlDatabase database() const { return m_db; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString run(const QString &statementTemplate, const QString &searchText, bool bindSearch);

    QSqlDatabase m_db;
    QString m_lastTemplate = data::orderlist::startupStatement;
    QString m_lastSearch;
    bool m_lastBound = false;
};

} // namespace tesvane::app
