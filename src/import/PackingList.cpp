#include "PackingList.h"

#include "rules/CheckSizes.h"
#include "rules/NumberText.h"
#include "rules/SizeUnits.h"
#include "rules/NumberReading.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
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

// A formula whose result the file does not keep (saved by a program that
// does not calculate): nothing to read but the formula.
QString formulaReason(const QString &name, const Cell &cell)
{
    return QStringLiteral("%1是公式（=%2），文件中没有存下它的结果；"
                          "请在表格程序中打开并保存后再导入")
        .arg(name, cell.text.trimmed());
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
    if (cell.kind == Cell::Kind::Formula) {
        *reason = formulaReason(name, cell);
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
    return rules::differsFromCheckSize(givenLength, givenDiameter, length, diameter);
}

namespace {

// The reader's state while rows are checked one by one.
class RowChecker
{
public:
    RowChecker(const ColumnMap &map, const QHash<QString, QString> &speciesNames, bool gbClasses,
               PackingList *list)
        : m_map(map), m_speciesNames(speciesNames), m_gbClasses(gbClasses), m_list(list)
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
                        .arg(rules::sizeText(imported.givenLength))
                        .arg(longestLogMetres));
            else if (!check || *check <= 0)
                add(row.number, lengthColumn,
                    QStringLiteral("长度 %1 不足一个检尺长").arg(rules::sizeText(imported.givenLength)));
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
                        .arg(rules::sizeText(imported.givenDiameter))
                        .arg(thickestLogCentimetres));
            else if (!check)
                add(row.number, diameterColumn,
                    QStringLiteral("径级 %1 不足 1 厘米").arg(rules::sizeText(imported.givenDiameter)));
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
        if (declaredCell.kind == Cell::Kind::Formula) {
            add(row.number, declaredColumn, formulaReason(QStringLiteral("来货材积"), declaredCell));
        } else if (declaredColumn >= 0 && !declaredCell.isEmpty()) {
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
        if (!row.problem.isEmpty())
            add(row.number, int(row.cells.size()) - 1, row.problem);
        imported.writtenSpecies = interned(text(row, Field::Species));
        imported.species = m_speciesNames.value(imported.writtenSpecies, imported.writtenSpecies);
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
        if (it == m_species.constEnd()) {
            if (!species.isEmpty() && m_list->fileSpecies.size() < maxListedSpecies)
                m_list->fileSpecies << species;
            it = m_species.insert(species, species);
        }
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
    const QHash<QString, QString> &m_speciesNames;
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

// Whether a row, mapped by letters, is the title row: text, not numbers,
// in both the length and the diameter column (a heading above it fills
// one cell at most; a bad data row keeps a number in one of them).
bool namesBothSizes(const SheetRow &row, const ColumnMap &map)
{
    for (const Field field : {Field::Length, Field::Diameter}) {
        const Cell cell = cellAt(row, map.column(field));
        if (cell.isEmpty() || cell.kind == Cell::Kind::Number || rules::readNumber(cell.text.trimmed()))
            return false;
    }
    return true;
}

QString titlesText(const QList<Cell> &titles)
{
    QStringList shown;
    for (const Cell &cell : titles)
        shown << cell.text.trimmed();
    return shown.join(QStringLiteral("、"));
}

// Where the rows begin: the title row, the mapping, and rows already read
// past the titles that are data.
struct MappedStart
{
    int titleRow = 0;
    QList<Cell> titles;
    ColumnMap map;
    QList<SheetRow> pending;
};

// Opens the file and finds the title row and the mapping. Headings may
// stand above the titles: the title row is the first of the first
// titleSearchRows non-empty rows whose titles name a length and a diameter
// (else the first non-empty row, for the window to map by hand), the row
// --header-row gives, or, mapped by letters, the first row with text in
// both the length and the diameter column (else a first row without a
// number for its length).
std::unique_ptr<RowSource> openMapped(const QString &path, const ReadOptions &options,
                                      QString *error, MappedStart *start,
                                      bool requireSizes = true)
{
    auto source = openRowSource(path, options.source, error);
    if (!source)
        return nullptr;
    const auto mapOf = [&](const QList<Cell> &titles) {
        if (options.columns) {
            // --columns still reads the units its titles write.
            ColumnMap map = *options.columns;
            applyTitleUnits(&map, titles);
            return map;
        }
        return options.chosen ? *options.chosen
                              : mapByTitles(titles, options.units, source->hiddenColumns());
    };
    const auto take = [&](const SheetRow &titleRow) {
        start->titleRow = titleRow.number;
        start->titles = titleRow.cells;
        start->map = mapOf(titleRow.cells);
    };
    SheetRow row;
    if (options.headerRow > 0) {
        while (source->next(&row)) {
            if (row.number < options.headerRow)
                continue;
            if (row.number > options.headerRow || row.isEmpty()) {
                *error = QStringLiteral("第 %1 行是空行，不能作为标题行（--header-row）。")
                             .arg(options.headerRow);
                return nullptr;
            }
            take(row);
            if (requireSizes && !start->map.hasSizes()) {
                *error = QStringLiteral("第 %1 行的标题中找不到长度和径级列（标题：%2）。"
                                        "请用 --columns 指定列，例如 length=A,diameter=B。")
                             .arg(row.number)
                             .arg(titlesText(row.cells));
                return nullptr;
            }
            return source;
        }
        if (error->isEmpty())
            *error = source->error().isEmpty()
                         ? QStringLiteral("文件没有第 %1 行（--header-row）。").arg(options.headerRow)
                         : source->error();
        return nullptr;
    }
    QList<SheetRow> seen; // non-empty rows among the first titleSearchRows
    while (source->next(&row)) {
        if (row.isEmpty())
            continue;
        if (options.columns) {
            if (namesBothSizes(row, *options.columns)) {
                take(row);
                return source;
            }
            if (!looksLikeTitles(row, *options.columns) || seen.size() >= titleSearchRows) {
                // No such row above the data: a first row without a number
                // for its length is the titles, as ever.
                start->map = *options.columns;
                if (!seen.isEmpty())
                    take(seen.first());
                start->pending = seen.mid(1);
                start->pending.append(row);
                return source;
            }
        } else if (mapByTitles(row.cells, options.units, source->hiddenColumns()).hasSizes()) {
            take(row);
            return source;
        } else if (seen.size() >= titleSearchRows) {
            start->pending.append(row);
            break;
        }
        seen.append(row);
    }
    if (!source->error().isEmpty()) {
        *error = source->error();
        return nullptr;
    }
    if (seen.isEmpty()) {
        *error = QStringLiteral("文件中没有任何内容。");
        return nullptr;
    }
    if (options.columns) {
        // No row has a number for its length: each is a problem under the first.
        take(seen.first());
        start->pending = seen.mid(1) + start->pending;
        return source;
    }
    take(seen.first());
    if (requireSizes && !start->map.hasSizes()) {
        *error = QStringLiteral("第 %1 行的标题中找不到长度和径级列（标题：%2）。"
                                "请用 --columns 指定列，例如 length=A,diameter=B；"
                                "标题行在前 %3 行以外时用 --header-row 给出它。")
                     .arg(seen.first().number)
                     .arg(titlesText(seen.first().cells))
                     .arg(titleSearchRows);
        return nullptr;
    }
    // Mapped by hand in the window: the rows under the first row are data.
    start->pending = seen.mid(1) + start->pending;
    return source;
}

// The file as it was when reading began: a file still being written (or
// replaced) while it is read gives rows of no one version of it.
struct FileStamp
{
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp &other) const = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

} // namespace

QStringList listedProblemLines(const QStringList &listed, int count)
{
    QStringList lines = listed;
    if (count > listed.size())
        lines << QStringLiteral("……共 %1 个问题（只列出前 %2 个）。").arg(count).arg(listed.size());
    return lines;
}

void applySpeciesNames(QList<ImportedRow> *rows, const QHash<QString, QString> &names)
{
    for (ImportedRow &row : *rows)
        row.species = names.value(row.writtenSpecies, row.writtenSpecies);
}

std::optional<QHash<QString, QString>> parseSpeciesMap(const QStringList &values, QString *error)
{
    QHash<QString, QString> names;
    for (const QString &value : values) {
        for (const QString &part : value.split(QRegularExpression(QStringLiteral("[;；]")),
                                               Qt::SkipEmptyParts)) {
            const qsizetype equals = part.indexOf(u'=');
            const QString written = part.left(equals).trimmed();
            const QString own = equals < 0 ? QString() : part.mid(equals + 1).trimmed();
            if (written.isEmpty() || own.isEmpty()) {
                *error = QStringLiteral("--species-map 中的“%1”应写成 码单中的材种=本公司的材种，"
                                        "例如 \"Douglas Fir=花旗松\"。")
                             .arg(part.trimmed());
                return std::nullopt;
            }
            names.insert(written, own);
        }
    }
    return names;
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
    const FileStamp before = stampOf(path);
    MappedStart start;
    auto source = openMapped(path, options, &list.error, &start);
    if (!source)
        return list;
    list.titleRow = start.titleRow;
    list.titles = start.titles;
    list.map = start.map;
    RowChecker checker(list.map, options.speciesNames, options.gbClasses, &list);
    int read = 0;
    for (const SheetRow &pending : std::as_const(start.pending))
        checker.check(pending);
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
    else if (stampOf(path) != before)
        list.error = QStringLiteral("读取时文件被改动了（大小或修改时间与开始时不同），"
                                    "读到的行不属于同一份码单。请等文件写完后再导入。");
    else if (list.rows.isEmpty() && list.problemCount == 0)
        list.error = QStringLiteral("标题行下面没有任何码单行。");
    if (!list.error.isEmpty()) {
        // Nothing of a file that cannot be read whole may be saved.
        list.rows.clear();
    }
    return list;
}

Preview readPreview(const QString &path, const ReadOptions &options, int maxRows)
{
    Preview preview;
    MappedStart start;
    // The window shows titles nobody knows too, so the user can map them.
    auto source = openMapped(path, options, &preview.error, &start, false);
    if (!source)
        return preview;
    preview.titleRow = start.titleRow;
    preview.titles = start.titles;
    preview.map = start.map;
    preview.rows = start.pending.mid(0, maxRows);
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
