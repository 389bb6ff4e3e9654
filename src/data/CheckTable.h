#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tesvane::data {

// One tally line as a receiving check reads it: the bundle it was measured
// in (empty for a line without one) and its sizes, pieces and stored volume
// as the engine returns them.
struct ReceivedLine
{
    QString orderNumber;
    QString bundle;
    QString species;
    QVariant length;   // 长, m
    QVariant diameter; // 径, cm
    QVariant pieces;   // 根
    QVariant volume;   // 材积 as stored (national rule)
};

// 来货核对表: which tally order checks which imported order's packing list,
// and the tally lines such a check reads. Writes run in a transaction of
// their own unless told otherwise; every method returns an empty text on
// success, else the engine's message.
class CheckTable
{
public:
    explicit CheckTable(QSqlDatabase db) : m_db(std::move(db)) {}

    // Makes tallyOrder check packingOrder, in place of whatever it checked.
    QString setChecked(const QString &tallyOrder, const QString &packingOrder);
    // tallyOrder checks nothing any more.
    QString clearChecked(const QString &tallyOrder);
    // Inside the caller's transaction (an order's deletion): the order's
    // own check, and the checks of its packing list.
    bool removeOrder(const QString &orderNumber, QString *error);

    // The packing order a tally checks; empty when it checks none.
    QString checkedBy(const QString &tallyOrder, QString *packingOrder) const;
    // The tallies that check a packing order, by order number.
    QString tallies(const QString &packingOrder, QStringList *tallyOrders) const;

    // The orders imported from a packing list, newest number last.
    QString importedOrders(QStringList *orderNumbers) const;

    // The lines of the given orders, each order's in the order they were
    // written; a missing or blank bundle reads as empty.
    QString receivedLines(const QStringList &orderNumbers, QList<ReceivedLine> *lines) const;

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::data

// Lists of thousands of lines grow by moving their memory.
Q_DECLARE_TYPEINFO(tesvane::data::ReceivedLine, Q_RELOCATABLE_TYPE);
