#pragma once

#include "PriceTable.h"
#include "data/ColumnTitles.h"

#include <QAbstractTableModel>
#include <QList>

namespace tesvane::settings {

// The price grid's rows: whatever the last list, duplicate check or failed
// insert left, with centred texts.
class PriceListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { KindColumn, LengthColumn, WidthColumn, HeightColumn, PriceColumn, ColumnCount };

    explicit PriceListModel(QObject *parent = nullptr);

    void setEntries(const QList<PriceEntry> &entries);
    void clear() { setEntries({}); }
    const QList<PriceEntry> &entries() const { return m_entries; }
    const PriceEntry &entry(int row) const { return m_entries.at(row); }

    // Column 3 is titled by the view: "宽(CM)" or "径(CM)".
    void setWidthTitle(const QString &title);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<PriceEntry> m_entries;
    QString m_widthTitle = data::columnTitles::width;
};

} // namespace tesvane::settings
