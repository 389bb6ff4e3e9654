#pragma once

#include "data/UnitPriceTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace tesvane::settings {

// The two kinds of price entry: sawn timber (锯材) and logs (原木).
enum class PriceKind { Sawn, Log };

// "锯材" or "原木", as stored in 类型.
QString kindText(PriceKind kind);

// One row of 单价表 as read back. Sizes and price stay as the engine returns
// them (an empty column is a null QVariant). The key names the row itself,
// so a change reaches exactly the entry that was read.
struct PriceEntry
{
    QVariant key;
    QString kind;
    QVariant length;
    QVariant width;
    QVariant height;
    QVariant price;
};

// The entry edits' texts as typed.
struct PriceTexts
{
    QString length;
    QString width;  // width for sawn timber, diameter for logs
    QString height; // sawn timber only
    QString price;
};

enum class PriceField { Length, Width, Height, Price };

// What a write did.
struct PriceOutcome
{
    enum class Status {
        Done,       // the row was written
        Duplicate,  // add only: an entry with the same key exists; nothing written
        NotWritten, // the statement ran but changed no row
        Refused,    // a text is not a number (or a required one is empty); nothing written
        Failed,     // the engine refused the statement
    };
    Status status = Status::Failed;
    PriceField field = PriceField::Length; // Refused: the text that was refused
    QString message;                       // Refused / Failed: what went wrong
    QList<PriceEntry> duplicates;          // Duplicate: the entries with the same key

    bool done() const { return status == Status::Done; }
};

// The price entries of the settings window over data::UnitPriceTable:
// typed sizes and prices are stored as numbers or not at all.
class PriceTable
{
public:
    explicit PriceTable(QSqlDatabase db);

    // The entries of one kind in the order the engine returns them.
    QString list(PriceKind kind, QList<PriceEntry> *entries) const;

    // Adds an entry unless one with the same key exists: for logs the kind,
    // length and diameter; for sawn timber the height as well. A log entry's
    // height stays empty.
    PriceOutcome add(PriceKind kind, const PriceTexts &texts);

    // Writes length, width, price and height into the entry with this key;
    // the kind (the view it was loaded in) only decides whether the height
    // is required. An empty height empties its column. The stored kind is
    // not changed and no duplicate check is made.
    PriceOutcome modify(const QVariant &key, PriceKind kind, const PriceTexts &texts);

    // Deletes the entry with this key; NotWritten when it no longer exists.
    PriceOutcome remove(const QVariant &key);

private:
    data::UnitPriceTable m_table;
};

} // namespace tesvane::settings
