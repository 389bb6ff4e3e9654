#pragma once

#include "EditorMode.h"

#include <QSqlDatabase>
#include <QString>

namespace tesvane::editor {

// The sizes typed so far, as the line edits show them.
struct TypedSizes
{
    QString length;
    QString width; // width (sawn timber) or diameter (logs)
    QString height;
};

struct LookupResult
{
    bool ran = false;   // false: the sizes are not typed yet, the price stays
    QString priceText;  // two-decimal text of the common price; empty when none matches
    QString error;      // the engine refused the query; the price stays
};

// Finds the common unit price (单价表) of the sizes typed in the editor.
class PriceLookup
{
public:
    explicit PriceLookup(QSqlDatabase db) : m_db(std::move(db)) {}

    // Logs match on kind, length and diameter; sawn timber also on height.
    // A size box still showing its prompt means no lookup. An empty or
    // non-numeric size matches no entry. Several matches: the first wins.
    LookupResult lookUp(EditorMode mode, const TypedSizes &sizes) const;

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::editor
