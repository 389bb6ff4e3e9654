#pragma once

#include "LineTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// A line of an order as the phones see it: the stored line, its bundle and
// the id the phone gave it (empty for a line typed at the desk).
struct PhoneLineRow
{
    LineRow line;
    QString bundle;
    QString phoneId;
};

// The yard server's own records beside the orders: which order a phone's
// tally id made (手机码单表), which line a phone's line id made
// (手机详单表), the bundle of a line, the packing list a tally checks
// (来货核对表), and the count of phone writes (手机变更表). Bound
// parameters only; writes run inside the caller's transaction.
class YardTallyTable
{
public:
    explicit YardTallyTable(QSqlDatabase db) : m_db(std::move(db)) {}

    // The order a phone's tally id made; *found false when none yet.
    QString orderOfTally(const QString &phoneTallyId, QString *order, bool *found) const;
    bool addTally(const QString &phoneTallyId, const QString &order, QString *error);

    // The line a phone's line id made in the order: *found false when the id
    // is new; *lineId 0 when that line has been deleted since.
    QString storedLine(const QString &order, const QString &phoneLineId, qint64 *lineId,
                       bool *found) const;
    bool addLine(const QString &order, const QString &phoneLineId, qint64 lineId, QString *error);
    // The phone's id of a stored line; empty when the line did not come
    // from a phone.
    QString phoneIdOf(qint64 lineId, QString *phoneLineId) const;
    // The line is deleted: its phone id stays known, so a late resend of it
    // is not stored again.
    bool forgetLine(qint64 lineId, QString *error);

    // The stored lines phones added to the order (their 详单表 IDs).
    QString phoneLineIds(const QString &order, QList<qint64> *lineIds) const;

    bool setBundle(qint64 lineId, const QString &bundle, QString *error);
    // Every line of an order in ID order, with bundle and phone id.
    QString readLines(const QString &order, QList<PhoneLineRow> *rows) const;

    // Whether the order is a log order (its header says so).
    QString isLogOrder(const QString &order, bool *found, bool *log) const;
    // Whether the order keeps packing rows (an imported order).
    QString hasPackingRows(const QString &order, bool *has) const;
    // The tally checks the packing list of packingOrder.
    bool setChecks(const QString &tallyOrder, const QString &packingOrder, QString *error);

    // One more write from a phone; and the count so far.
    bool countChange(QString *error);
    QString changeCount(qint64 *count) const;

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::data
