#pragma once

#include "ImportSave.h"
#include "MappingMemory.h"
#include "PackingList.h"
#include "TallyGrouping.h"
#include "editor/HeaderBoxes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tesvane::import {

// The import window's work without the window: the chosen file's preview
// and mapping, its checked rows, the header fields, the tally lines and
// totals, and what the order editor receives on 导入.
class ImportSession
{
public:
    static constexpr int previewRows = 20;

    ImportSession(QSqlDatabase db, MappingMemory memory);

    // openPreview() and then checkRows(): empty text, or why the file
    // cannot be imported at all.
    QString open(const QString &path);
    // Only the title row and the first rows (fast), nothing checked yet; a
    // mapping remembered for the file's titles is used. Empty text, or why
    // the file cannot be read.
    QString openPreview(const QString &path);
    // Reads and checks every row of the opened file, groups them and makes
    // the totals (the long part, with checkProgress).
    QString checkRows();
    // Every row checked since the file or its mapping last changed; false
    // after a cancelled check too.
    bool checked() const { return m_checked; }

    // Called every few thousand rows while every row is checked, with the
    // rows read so far; false cancels the check, which then blocks 导入
    // until the file is opened again or checked anew.
    std::function<bool(int)> checkProgress;

    QString path() const { return m_path; }
    const Preview &preview() const { return m_preview; }
    const PackingList &list() const { return m_list; }
    ColumnMap map() const { return m_map; }

    // The user maps a column to a field (or to nothing): the rows are
    // checked again and the mapping is remembered for these titles.
    QString mapColumn(int column, std::optional<Field> field);

    // The species names the file writes, each with the trader's name for
    // it (empty: kept as written); a name given is remembered.
    QStringList fileSpecies() const { return m_list.fileSpecies; }
    QString speciesName(const QString &written) const { return m_speciesNames.value(written); }
    QString setSpeciesName(const QString &written, const QString &own);
    // Class metric sizes into national check sizes too (converted ones
    // always are): the rows are checked again.
    QString setGbClasses(bool classed);
    bool gbClasses() const { return m_gbClasses; }
    // The user gives a mapped column's unit: the rows are checked again and
    // the mapping with its units is remembered for these titles.
    QString setUnits(const Units &units);

    // The header fields; regroup() makes the tally lines with them.
    ImportHeader header;
    // Rows with problems are left out instead of stopping the import; the
    // saved order notes how many.
    bool leaveOutBadRows = false;
    // Allowed once the user agreed to import a list stored before; else
    // the save refuses the list if it was stored meanwhile.
    SameListAgain sameListAgain = SameListAgain::Refused;
    QString regroup();
    const TallyGrouping &grouping() const { return m_grouping; }

    // Rows, pieces, declared volume, GB volume and the gain, one line.
    QString totalsText() const;
    // Why 导入 cannot go on (row problems, no customer, ...); empty when it can.
    QString importBlocker() const;

    // The order an earlier import stored the same rows as (empty: none);
    // an error text when the stored rows cannot be read.
    QString earlierImport(QString *orderNumber) const;

    // The customers of the stored orders, offered in the customer box.
    QStringList storedCustomers() const;

    // For the order editor: the header boxes and the pending lines, and the
    // write that stores the packing rows with the order's first save.
    editor::HeaderBoxes editorHeader(const QString &orderNumber) const;
    QList<editor::TallyLine> lines() const { return m_grouping.lines; }
    editor::OrderWriter::FirstSaveWrite packingRowsWrite() const;

private:
    ReadOptions readOptions() const;

    QSqlDatabase m_db;
    MappingMemory m_memory;
    QString m_path;
    Preview m_preview;
    PackingList m_list;
    ColumnMap m_map;
    std::optional<ColumnMap> m_chosen;
    TallyGrouping m_grouping;
    bool m_grouped = false;
    bool m_checked = false;
    QHash<QString, QString> m_speciesNames; // as written -> the trader's own
    bool m_gbClasses = false;
};

} // namespace tesvane::import
