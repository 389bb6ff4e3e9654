#pragma once

#include "data/LineSums.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tesvane::editor {

class LineSetModel;

// The typed header boxes with the order's kind: what a save or a header
// rewrite turns into a data::StoredHeaderRow (with the sums).
struct HeaderToWrite
{
    QString kind;     // data::names::logOrder or sawnOrder
    QString number;
    QString customer;
    QString handler;
    QString species;
    QDate date;
};

struct SaveResult
{
    bool ok = false;
    // The number the order is stored under: the header's, or the next free
    // one when another order already had it.
    QString number;
    // The engine's message when it refused the save; empty when the header
    // insert simply stored no row.
    QString error;
    // Lines phones added to the order meanwhile (kept, and counted in the
    // header's sums); the editor did not hold them.
    int phoneLinesAdded = 0;
};

// Writes order headers and the pending lines of a new order.
//
// All of a save runs on ONE connection in ONE transaction: the header
// insert (or rewrite) and every pending line write and deletion. We use the
// editor's own connection for it, the one its review-mode line writes use
// too; the main window only re-queries its list afterwards, and reads the
// committed rows like any other reader. So a save is all or nothing: when
// any statement fails, nothing is stored and every line stays pending.
class OrderWriter
{
public:
    // Writes that belong with an order's first save (the rows of the packing
    // list it was imported from): they run in the save's transaction once the
    // header and lines are written, with the number the order is stored
    // under; false and *error make the whole save fail.
    using FirstSaveWrite =
        std::function<bool(QSqlDatabase db, const QString &number, QString *error)>;

    explicit OrderWriter(QSqlDatabase db) : m_db(std::move(db)) {}

    // Saves a new order from a pending line set: the first save inserts the
    // header with the sums, a later one rewrites that header; then the lines
    // appended, changed and deleted since the last save are written. The set
    // marks them written only after the commit. A first save whose number
    // another order (header or lines) already has takes the next free number
    // instead, so two orders never merge; the set takes it on with the
    // commit.
    // firstSaveWrite runs only when this save stores the header for the
    // first time.
    SaveResult saveNewOrder(const HeaderToWrite &header, LineSetModel &lines,
                            const FirstSaveWrite &firstSaveWrite = {});

    // Rewrites a stored header (found by header.number) with the header
    // boxes and the sums; 订单类型 stays. Empty text on success. knownIds:
    // the stored lines the editor holds; when phones added others, the
    // sums are made from every stored line instead and *phoneLinesAdded
    // says how many the editor lacks.
    QString rewriteHeader(const HeaderToWrite &header, const data::LineSums &sums,
                          const QList<qint64> &knownIds = {}, int *phoneLinesAdded = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::editor
