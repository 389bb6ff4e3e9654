#pragma once

#include "data/OrderList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringDecoder>

#include <vector>

namespace tesvane::app {

// The main list: order headers of 码单表 as the last query returned them.
// The 序号 column shows each row's 1-based position in the current result,
// whatever the table stores there, so the numbers restart after every query.
//
// The rows are read a page at a time as the grid scrolls to them
// (fetchMore) and kept as plain values: the engine's result is stepped once,
// never cached a second time.
class OrderListModel : public QAbstractTableModel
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
    // The result's columns, and one row's values.
    QSqlRecord record() const { return m_record; }
    QSqlRecord record(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

signals:
    // Reading on as the grid scrolled failed: the list ends with the rows
    // read before.
    void readFailed(const QString &error);

private:
    enum class Shown { Startup, All, Search };
    QString run(Shown list, const QString &searchText);
    void close();
    // Reads the next page of rows; the number read, and the engine's message
    // in *error when reading failed part way.
    int readPage(QString *error);

    QSqlDatabase m_db;
    Shown m_lastList = Shown::Startup;
    QString m_lastSearch;

    data::OrderList m_list;
    QSqlRecord m_record;
    int m_columns = 0;
    int m_serialColumn = -1;
    int m_volumeColumn = -1;
    int m_valueColumn = -1;
    // One stored value, in 16 bytes: the list's numbers inline, its texts
    // as a stretch of the page's texts, anything else among its others.
    struct Cell
    {
        enum Kind : quint8 { Null, Integer, Real, Text, Other };
        Kind kind = Null;
        qint32 length = 0; // of a text
        union {
            qint64 integer = 0;
            double real;
            qsizetype textStart;
            qsizetype otherIndex;
        };
    };
    // The rows in pages of a fixed size, each in a few small blocks: no
    // growing list is copied over as rows come in, and the blocks of a list
    // read again reuse those of the last.
    struct Page
    {
        std::vector<Cell> cells; // row after row, m_columns cells each
        QString texts;
        QList<QVariant> others;
    };
    class PageFiller;
    QVariant valueOf(int row, int column) const;

    std::vector<Page> m_pages;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    int m_rows = 0;
    QHash<int, QHash<int, QVariant>> m_headers; // section -> role -> title
};

} // namespace tesvane::app
