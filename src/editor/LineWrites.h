#pragma once

#include "TallyLine.h"
#include "data/LineTable.h"

#include <QSqlDatabase>
#include <QString>

// Single-line writes of 详单表 (see data::LineTable). They run inside the
// caller's transaction: one of their own (a review order's immediate
// writes) or a save's.
namespace tesvane::editor::linewrites {

// Stores a line and gives back its new ID.
bool insertLine(QSqlDatabase db, const TallyLine &line, qint64 *newId, QString *error);

// Stores many lines through one prepared statement: a save writes up to
// thousands of lines, and preparing the insert for each one took most of
// the save's time.
class LineInserter
{
public:
    explicit LineInserter(QSqlDatabase db) : m_table(std::move(db)) {}

    // As insertLine.
    bool insert(const TallyLine &line, qint64 *newId, QString *error);

private:
    data::LineTable m_table;
};

// Writes every column of a stored line except 订单编号; 高 only when
// withHeight (a log line's change leaves it alone).
bool updateLine(QSqlDatabase db, const TallyLine &line, bool withHeight, QString *error);

bool deleteLine(QSqlDatabase db, qint64 id, QString *error);

} // namespace tesvane::editor::linewrites
