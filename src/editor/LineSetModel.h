#pragma once

#include "LineColumns.h"
#include "data/ColumnTitles.h"
#include "data/LineSums.h"
#include "TallyLine.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

namespace tesvane::editor {

// The editor's line set: the tally lines of the order it shows, in grid
// columns (LineColumn), with the footer sums over all of them.
//
// Two write modes. Pending (new orders): appended, changed and deleted
// lines are kept in memory; only a save (OrderWriter) writes them, and it
// marks them written after its commit, so a failed save keeps every change
// pending for the retry. Immediate (review orders): each change and deletion
// is written to 详单表 at once on the connection the set was loaded from.
// A stored order may hold a million lines, so in immediate mode the set
// keeps only the lines' IDs and the sums; rows are read in pages as the
// grid asks for them.
class LineSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class WriteMode { Pending, Immediate };

    explicit LineSetModel(QObject *parent = nullptr);

    static int columnWidth(int column);
    // "径(CM)" for log orders, "宽(CM)" for sawn timber.
    void setDiameterTitle(const QString &title);

    // A new order: an empty set; nothing of it is stored yet.
    void startPending(const QString &orderNumber);
    // A stored order: its lines in the order they were written; changes go to
    // db at once. On failure the set is left empty and the message returned.
    QString loadOrder(QSqlDatabase db, const QString &orderNumber);
    // Drops every line and every pending change (closing the editor).
    void reset();

    WriteMode writeMode() const { return m_mode; }
    QString orderNumber() const { return m_orderNumber; }
    // The order's header is in the database (a review order, or a new one
    // saved at least once).
    bool orderStored() const { return m_orderStored; }

    int lineCount() const;
    // A copy: in immediate mode the row comes from a page cache that a later
    // call may replace.
    TallyLine line(int row) const;

    // Each returns an empty text on success, else the message; the set is
    // then unchanged. appendLine adds the line as the last row.
    QString appendLine(const LineTexts &texts);
    // The same for a line already made of numbers (an imported one).
    QString appendLine(TallyLine line);
    // withHeight: set 高 too (sawn timber); a log line's 高 stays as it is.
    QString changeLine(int row, const LineTexts &texts, bool withHeight);
    QString removeLine(int row);

    data::LineSums sums() const;
    // The IDs of the lines the set holds that are stored (all of them in
    // immediate mode).
    QList<qint64> storedIds() const;
    // The footer text of a column: the sum under 根, 材积 and 价值, empty
    // under the others.
    QString footerText(int column) const;

    // What a save of a pending set has to write.
    QList<qint64> pendingDeletions() const { return m_deletedIds; }
    bool hasPendingWrites() const;
    // Called by the save after its commit: rows written as new got these
    // IDs; every pending change is now stored, and so is the header, under
    // orderNumber (which later lines take too).
    void markSaved(const QHash<int, qint64> &newIdsByRow, const QString &orderNumber);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Only the title of the diameter column can be set.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

signals:
    // After every append, change, deletion, load and reset.
    void sumsChanged();
    // A stored order's rows could not be read as the grid asked for them
    // (once per loaded order).
    void readFailed(const QString &error);

private:
    static QVariant columnValueOf(const TallyLine &line, int column);
    // The supplier's sizes shown beside the line's check size; empty when
    // they are the same or unknown.
    QString givenSizeOf(const TallyLine &line) const;
    void readGivenSizes();
    void replaceAll(QList<TallyLine> lines);
    bool immediate() const { return m_mode == WriteMode::Immediate; }
    const TallyLine &storedLine(int row) const;
    void loadPage(int page) const;
    TallyLine *cachedLine(int row);

    WriteMode m_mode = WriteMode::Pending;
    QSqlDatabase m_db; // immediate mode only
    QString m_orderNumber;
    bool m_orderStored = false;
    QList<TallyLine> m_lines; // pending mode only
    // Immediate mode: the IDs of the order's lines in ID order, pages of
    // rows read so far, and the sums of all lines.
    QList<qint64> m_ids;
    mutable QHash<int, QList<TallyLine>> m_pages;
    data::LineSums m_storedSums;
    // Immediate mode: the supplier's sizes that differ from the check size,
    // as shown, by tally line (lineKey); empty for an order not imported.
    QHash<QString, QString> m_givenSizes;
    mutable TallyLine m_unreadLine; // a row whose page could not be read
    mutable bool m_readErrorTold = false;
    QList<qint64> m_deletedIds;
    QString m_diameterTitle = data::columnTitles::diameter;
};

} // namespace tesvane::editor
