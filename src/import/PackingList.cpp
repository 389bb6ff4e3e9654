#include "PackingList.h"

#include "rules/CheckSizes.h"
#include "rules/NumberText.h"
#include "rules/SizeUnits.h"
#include "rules/NumberReading.h"

#include <QHash>
#include <cmath>

namespace tesvane::import {

namespace {


QString problem(int row, int column, const QString &reason)
{
    return QStringLiteral("第 %1 行（列 %2）：%3").arg(row).arg(columnLetter(column), reason);
}

Cell cellAt(const SheetRow &row, int column)
{
    return column >= 0 && column < row.cells.size() ? row.cells.at(column) : Cell();
}

// A positive number from a cell, or why not (name: the field as the
// message says it).
std::optional<double> readPositive(const Cell &cell, const QString &name, QString *reason)
{
    if (cell.isEmpty()) {
        *reason = QStringLiteral("没有%1").arg(name);
        return std::nullopt;
    }
    if (cell.kind == Cell::Kind::Date) {
        *reason = QStringLiteral("%1是日期（%2），不是数字").arg(name, cell.text);
        return std::nullopt;
    }
    const auto number = rules::readNumber(cell.text.trimmed());
    if (!number || !std::isfinite(*number)) {
        *reason = QStringLiteral("%1“%2”不是数字").arg(name, cell.text.trimmed());
        return std::nullopt;
    }
    if (*number <= 0) {
        *reason = QStringLiteral("%1必须大于 0（是 %2）").arg(name, cell.text.trimmed());
        return std::nullopt;
    }
    return number;
}

using rules::SizeUnit;

QString sizeText(const rules::Size &size)
{
    return rules::generalText(size.value) + QLatin1Char(' ') + rules::sizeUnitText(size.unit);
}

// The national check length of a size as given, in metres: a length in
// metres or centimetres stays as the list gives it (a Chinese supplier's
// list holds check sizes already) unless asked; any other is classed.
std::optional<double> checkLength(const rules::Size &given, bool gbClasses)
{
    if (!gbClasses && (given.unit == SizeUnit::Metre || given.unit == SizeUnit::Centimetre))
        return rules::sizeIn(given, SizeUnit::Metre);
    const auto cm = rules::checkLengthCentimetres(given);
    if (!cm)
        return std::nullopt;
    return *cm / 100.0;
}

// The check diameter in whole centimetres: centimetres to the nearest
// whole one unless asked to class; any other unit classed.
std::optional<int> checkDiameter(const rules::Size &given, bool gbClasses)
{
    if (!gbClasses && given.unit == SizeUnit::Centimetre) {
        const double whole = std::floor(given.value + 0.5);
        return whole >= 1 ? std::optional<int>(int(whole)) : std::nullopt;
    }
    return rules::checkDiameterCentimetres(given);
}

} // namespace

bool ImportedRow::classed() const
{
    return rules::sizeIn(givenLength, SizeUnit::Metre) != length
           || rules::sizeIn(givenDiameter, SizeUnit::Centimetre) != diameter;
}

namespace {

// The reader's state while rows are checked one by one.
class RowChecker
{
public:
    RowChecker(const ColumnMap &map, bool gbClasses, PackingList *list)
        : m_map(map), m_gbClasses(gbClasses), m_list(list)
    {
    }

    void check(const SheetRow &row)
    {
        m_rowHasProblem = false;
        ImportedRow imported;
        imported.sheetRow = row.number;
        const int lengthColumn = m_map.column(Field::Length);
        const int diameterColumn = m_map.column(Field::Diameter);
        const Cell lengthCell = cellAt(row, lengthColumn);
        const Cell diameterCell = cellAt(row, diameterColumn);
        imported.bundle = text(row, Field::Bundle);
        if (lengthCell.isEmpty() && diameterCell.isEmpty()) {
            add(row.number, lengthColumn, QStringLiteral("没有长度和径级（只有%1）")
                                              .arg(imported.bundle.isEmpty()
                                                       ? QStringLiteral("其他列")
                                                       : QStringLiteral("捆号 %1").arg(imported.bundle)));
            finish(row.number);
            return;
        }
        QString reason;
        if (const auto length = readPositive(lengthCell, QStringLiteral("长度"), &reason)) {
            imported.givenLength = {*length, m_map.units.length};
            const auto check = checkLength(imported.givenLength, m_gbClasses);
            if (rules::sizeIn(imported.givenLength, SizeUnit::Metre) > longestLogMetres)
                add(row.number, lengthColumn,
                    QStringLiteral("长度 %1 超过 %2 米，不是原木的尺寸（单位是否有误？）")
                        .arg(sizeText(imported.givenLength))
                        .arg(longestLogMetres));
            else if (!check || *check <= 0)
                add(row.number, lengthColumn,
                    QStringLiteral("长度 %1 不足一个检尺长").arg(sizeText(imported.givenLength)));
            else
                imported.length = *check;
        } else {
            add(row.number, lengthColumn, reason);
        }
        if (const auto diameter = readPositive(diameterCell, QStringLiteral("径级"), &reason)) {
            imported.givenDiameter = {*diameter, m_map.units.diameter};
            const auto check = checkDiameter(imported.givenDiameter, m_gbClasses);
            if (rules::sizeIn(imported.givenDiameter, SizeUnit::Centimetre) > thickestLogCentimetres)
                add(row.number, diameterColumn,
                    QStringLiteral("径级 %1 超过 %2 厘米，不是原木的尺寸（单位是否有误？）")
                        .arg(sizeText(imported.givenDiameter))
                        .arg(thickestLogCentimetres));
            else if (!check)
                add(row.number, diameterColumn,
                    QStringLiteral("径级 %1 不足 1 厘米").arg(sizeText(imported.givenDiameter)));
            else
                imported.diameter = *check;
        } else {
            add(row.number, diameterColumn, reason);
        }
        const int piecesColumn = m_map.column(Field::Pieces);
        if (piecesColumn >= 0) {
            const Cell cell = cellAt(row, piecesColumn);
            const auto pieces = readPositive(cell, QStringLiteral("根数"), &reason);
            if (!pieces)
                add(row.number, piecesColumn, reason);
            else if (*pieces != std::floor(*pieces) || *pieces > 1e9)
                add(row.number, piecesColumn,
                    QStringLiteral("根数“%1”不是正整数").arg(cell.text.trimmed()));
            else
                imported.pieces = qint64(*pieces);
        }
        const int declaredColumn = m_map.column(Field::Declared);
        const Cell declaredCell = cellAt(row, declaredColumn);
        if (declaredColumn >= 0 && !declaredCell.isEmpty()) {
            const auto declared = rules::readNumber(declaredCell.text.trimmed());
            if (declaredCell.kind == Cell::Kind::Date || !declared || !std::isfinite(*declared))
                add(row.number, declaredColumn,
                    QStringLiteral("来货材积“%1”不是数字").arg(declaredCell.text.trimmed()));
            else if (*declared < 0)
                add(row.number, declaredColumn,
                    QStringLiteral("来货材积不能小于 0（是 %1）").arg(declaredCell.text.trimmed()));
            else
                imported.declared = m_map.units.declaredInThousands ? *declared * 1000 : *declared;
        }
        imported.species = interned(text(row, Field::Species));
        if (!m_rowHasProblem)
            m_list->rows.append(imported);
        finish(row.number);
    }

private:
    QString text(const SheetRow &row, Field field) const
    {
        return cellAt(row, m_map.column(field)).text.trimmed();
    }
    // Thousands of rows share a few species: keep one copy of each.
    QString interned(const QString &species)
    {
        auto it = m_species.constFind(species);
        if (it == m_species.constEnd())
            it = m_species.insert(species, species);
        return it.value();
    }
    void add(int row, int column, const QString &reason)
    {
        m_rowHasProblem = true;
        if (++m_list->problemCount <= listedProblems)
            m_list->problems << problem(row, column, reason);
    }
    void finish(int row)
    {
        if (m_rowHasProblem)
            m_list->badRows.append(row);
    }

    const ColumnMap &m_map;
    bool m_gbClasses;
    PackingList *m_list;
    QHash<QString, QString> m_species;
    bool m_rowHasProblem = false;
};

// Whether a row is a title row rather than data under a letter mapping:
// its length cell holds no number.
bool looksLikeTitles(const SheetRow &row, const ColumnMap &map)
{
    const Cell cell = cellAt(row, map.column(Field::Length));
    return cell.kind != Cell::Kind::Number && !rules::readNumber(cell.text.trimmed());
}

// Opens the file and finds the title row and the mapping. The first
// non-empty row holds the titles unless the columns are mapped by letters.
// *pending receives a first data row already read (letter mapping, no
// titles).
std::unique_ptr<RowSource> openMapped(const QString &path, const ReadOptions &options,
                                      QString *error, int *titleRow, QList<Cell> *titles,
                                      ColumnMap *map, std::optional<SheetRow> *pending,
                                      bool requireSizes = true)
{
    auto source = openRowSource(path, options.source, error);
    if (!source)
        return nullptr;
    SheetRow row;
    while (source->next(&row)) {
        if (row.isEmpty())
            continue;
        if (options.columns) {
            *map = *options.columns;
            if (looksLikeTitles(row, *map)) {
                *titleRow = row.number;
                *titles = row.cells;
                applyTitleUnits(map, row.cells);
            } else {
                *pending = row;
            }
            return source;
        }
        *titleRow = row.number;
        *titles = row.cells;
        *map = options.chosen ? *options.chosen : mapByTitles(row.cells, options.units);
        if (requireSizes && !map->hasSizes()) {
            QStringList shown;
            for (const Cell &cell : row.cells)
                shown << cell.text.trimmed();
            *error = QStringLiteral("第 %1 行的标题中找不到长度和径级列（标题：%2）。"
                                    "请用 --columns 指定列，例如 length=A,diameter=B。")
                         .arg(row.number)
                         .arg(shown.join(QStringLiteral("、")));
            return nullptr;
        }
        return source;
    }
    *error = source->error().isEmpty() ? QStringLiteral("文件中没有任何内容。") : source->error();
    return nullptr;
}

} // namespace

QStringList listedProblemLines(const QStringList &listed, int count)
{
    QStringList lines = listed;
    if (count > listed.size())
        lines << QStringLiteral("……共 %1 个问题（只列出前 %2 个）。").arg(count).arg(listed.size());
    return lines;
}

QString PackingList::problemText() const
{
    QStringList lines = listedProblemLines(problems, problemCount);
    if (!note.isEmpty())
        lines << note;
    return lines.join(u'\n');
}

PackingList readPackingList(const QString &path, const ReadOptions &options,
                            const std::function<bool(int)> &progress)
{
    PackingList list;
    std::optional<SheetRow> pending;
    auto source = openMapped(path, options, &list.error, &list.titleRow, &list.titles, &list.map,
                             &pending);
    if (!source)
        return list;
    RowChecker checker(list.map, options.gbClasses, &list);
    int read = 0;
    if (pending)
        checker.check(*pending);
    SheetRow row;
    while (source->next(&row)) {
        if (row.isEmpty()) {
            ++list.emptyRows;
            continue;
        }
        checker.check(row);
        if (progress && ++read % 4096 == 0 && !progress(read)) {
            list.error = QStringLiteral("已取消导入。");
            return list;
        }
    }
    if (list.problemCount > 0 && !source->mergedRanges().isEmpty())
        list.note = QStringLiteral("表格中有合并的单元格（%1）：合并区域只有第一个单元格有值。"
                                   "请取消合并，并在每一行填上数值。")
                        .arg(source->mergedRanges().join(QStringLiteral("、")));
    if (!source->error().isEmpty())
        list.error = source->error();
    else if (list.rows.isEmpty() && list.problemCount == 0)
        list.error = QStringLiteral("标题行下面没有任何码单行。");
    return list;
}

Preview readPreview(const QString &path, const ReadOptions &options, int maxRows)
{
    Preview preview;
    std::optional<SheetRow> pending;
    // The window shows titles nobody knows too, so the user can map them.
    auto source = openMapped(path, options, &preview.error, &preview.titleRow, &preview.titles,
                             &preview.map, &pending, false);
    if (!source)
        return preview;
    if (pending)
        preview.rows.append(*pending);
    SheetRow row;
    while (preview.rows.size() < maxRows && source->next(&row)) {
        if (!row.isEmpty())
            preview.rows.append(row);
    }
    if (!source->error().isEmpty())
        preview.error = source->error();
    return preview;
}

} // namespace tesvane::import
