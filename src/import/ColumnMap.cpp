#include "ColumnMap.h"

#include <QRegularExpression>
#include <QStringList>

namespace tesvane::import {

namespace {

// The titles each field is known by, as matched: lower case, no blanks.
// The program's own titles (fieldTitle) are among them, so that a list it
// titled itself maps without --columns.
const std::array<QStringList, fieldCount> knownTitles = {
    QStringList{QStringLiteral("长"), QStringLiteral("长度"), QStringLiteral("材长"),
                QStringLiteral("检尺长"), QStringLiteral("length"), QStringLiteral("l")},
    QStringList{QStringLiteral("径"), QStringLiteral("径级"), QStringLiteral("直径"),
                QStringLiteral("小头直径"),
                QStringLiteral("检尺径"), QStringLiteral("diameter"), QStringLiteral("dia"),
                QStringLiteral("d")},
    QStringList{QStringLiteral("根"), QStringLiteral("根数"), QStringLiteral("数量"),
                QStringLiteral("件数"), QStringLiteral("pieces"), QStringLiteral("pcs"),
                QStringLiteral("qty")},
    QStringList{QStringLiteral("材种"), QStringLiteral("树种"), QStringLiteral("species")},
    QStringList{QStringLiteral("材积"), QStringLiteral("来货材积"), QStringLiteral("体积"),
                QStringLiteral("volume"),
                QStringLiteral("m3"), QStringLiteral("cbm"), QStringLiteral("bf"),
                QStringLiteral("mbf"), QStringLiteral("bdft"), QStringLiteral("boardfeet"),
                QStringLiteral("板英尺")},
    QStringList{QStringLiteral("捆号"), QStringLiteral("包号"), QStringLiteral("件号"),
                QStringLiteral("bundle"), QStringLiteral("logno"), QStringLiteral("logno.")},
};

// A trailing unit in ASCII or full-width brackets: "长度(m)", "材积（m³）".
const QRegularExpression &unitInBrackets()
{
    static const QRegularExpression pattern(QStringLiteral(R"([(（]([^()（）]*)[)）]\s*$)"));
    return pattern;
}

QString withoutBlanks(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result.toLower();
}

// The title without its unit, and the unit (both matched as above).
std::pair<QString, QString> splitTitle(const QString &title)
{
    QString bare = title;
    QString unit;
    const auto match = unitInBrackets().match(title);
    if (match.hasMatch()) {
        unit = withoutBlanks(match.captured(1));
        bare = title.left(match.capturedStart());
    }
    return {withoutBlanks(bare), unit};
}

using rules::SizeUnit;
using rules::scales::VolumeUnit;

} // namespace

QString fieldKey(Field field)
{
    static const QStringList keys = {QStringLiteral("length"),  QStringLiteral("diameter"),
                                     QStringLiteral("pieces"),  QStringLiteral("species"),
                                     QStringLiteral("declared"), QStringLiteral("bundle")};
    return keys.at(int(field));
}

QString fieldTitle(Field field)
{
    static const QStringList titles = {QStringLiteral("长度"), QStringLiteral("径级"),
                                       QStringLiteral("根数"), QStringLiteral("材种"),
                                       QStringLiteral("来货材积"), QStringLiteral("捆号")};
    return titles.at(int(field));
}

std::optional<rules::SizeUnit> sizeUnitOfTitle(const QString &unit)
{
    const QString u = withoutBlanks(unit);
    static const QList<std::pair<QStringList, SizeUnit>> names = {
        {{"m", "米", "metre", "metres", "meter", "meters"}, SizeUnit::Metre},
        {{"cm", "厘米", "公分"}, SizeUnit::Centimetre},
        {{"mm", "毫米"}, SizeUnit::Millimetre},
        {{"ft", "feet", "foot", "英尺", "'"}, SizeUnit::Foot},
        {{"in", "inch", "inches", "英寸", "\""}, SizeUnit::Inch},
    };
    for (const auto &[known, size] : names) {
        if (known.contains(u))
            return size;
    }
    return std::nullopt;
}

std::optional<DeclaredUnit> volumeUnitOfTitle(const QString &unit)
{
    const QString u = withoutBlanks(unit);
    static const QList<std::pair<QStringList, DeclaredUnit>> names = {
        {{"m3", "m³", "cbm", "立方米", "方", "cubicmetre", "cubicmeter", "cubicmetres", "cubicmeters"},
         {VolumeUnit::CubicMetre}},
        {{"bf", "bdft", "bd.ft", "bd.ft.", "boardfeet", "boardfoot", "fbm", "板英尺"}, {VolumeUnit::BoardFoot}},
        {{"mbf", "千板英尺"}, {VolumeUnit::BoardFoot, true}},
        {{"10bf", "十板英尺", "scribnerc", "scribnerdecimalc"}, {VolumeUnit::TenBoardFeet}},
        {{"hoppus-ft3", "hoppusft3", "hoppusft³", "hoppuscubicfeet", "hoppuscubicfoot", "霍普斯立方英尺"},
         {VolumeUnit::HoppusFoot}},
    };
    for (const auto &[known, declared] : names) {
        if (known.contains(u))
            return declared;
    }
    return std::nullopt;
}

std::optional<Units> parseUnits(const QString &text, QString *error)
{
    const QStringList parts = withoutBlanks(text).split(u',');
    Units units;
    std::optional<SizeUnit> length;
    std::optional<SizeUnit> diameter;
    std::optional<DeclaredUnit> declared;
    if (parts.size() == 2 || parts.size() == 3) {
        length = sizeUnitOfTitle(parts.at(0));
        diameter = sizeUnitOfTitle(parts.at(1));
        if (parts.size() == 3)
            declared = volumeUnitOfTitle(parts.at(2));
    }
    if (!length || !diameter || (parts.size() == 3 && !declared)) {
        *error = QStringLiteral("--units 应为 长度单位,径级单位[,材积单位]（m、cm、mm、ft、in；"
                                "m3、bf、mbf、10bf、hoppus-ft3），例如 ft,in 或 cm,mm,m3，不能是“%1”。")
                     .arg(text);
        return std::nullopt;
    }
    units.length = *length;
    units.diameter = *diameter;
    if (declared) {
        units.declared = declared->unit;
        units.declaredInThousands = declared->thousands;
    }
    return units;
}

QString unitsText(const Units &units)
{
    QString text = rules::sizeUnitCode(units.length) + u',' + rules::sizeUnitCode(units.diameter);
    if (units.declared)
        text += u',' + (units.declaredInThousands ? QStringLiteral("mbf") : rules::scales::unitCode(*units.declared));
    return text;
}

std::optional<Units> unitsFromText(const QString &text)
{
    QString error;
    return parseUnits(text, &error);
}

std::optional<Field> ColumnMap::fieldOf(int column) const
{
    for (int i = 0; i < fieldCount; ++i) {
        if (column >= 0 && columns[size_t(i)] == column)
            return Field(i);
    }
    return std::nullopt;
}

ColumnMap mapByTitles(const QList<Cell> &titles, const Units &units, const QList<int> &hidden)
{
    ColumnMap map;
    map.units = units;
    // Every column whose title names the field, visible ones first.
    std::array<QList<int>, fieldCount> visibleMatches;
    std::array<QList<int>, fieldCount> hiddenMatches;
    for (int column = 0; column < titles.size(); ++column) {
        const QString bare = splitTitle(titles.at(column).text).first;
        for (int i = 0; i < fieldCount; ++i) {
            if (knownTitles[size_t(i)].contains(bare)) {
                (hidden.contains(column) ? hiddenMatches : visibleMatches)[size_t(i)] << column;
                break;
            }
        }
    }
    const auto letters = [](const QList<int> &columns) {
        QStringList shown;
        for (const int column : columns)
            shown << columnLetter(column);
        return shown.join(QStringLiteral("、"));
    };
    for (int i = 0; i < fieldCount; ++i) {
        const Field field = Field(i);
        const QList<int> &visible = visibleMatches[size_t(i)];
        const QList<int> &hiddenOnes = hiddenMatches[size_t(i)];
        if (visible.isEmpty() && hiddenOnes.isEmpty())
            continue;
        const int column = visible.isEmpty() ? hiddenOnes.first() : visible.first();
        map.setColumn(field, column);
        if (visible.size() > 1) {
            map.notes << QStringLiteral("%1有 %2 列标题相同（%3），取了 %4 列。")
                             .arg(fieldTitle(field))
                             .arg(visible.size())
                             .arg(letters(visible), columnLetter(column));
        }
        if (visible.isEmpty()) {
            map.notes << QStringLiteral("%1取了隐藏的 %2 列。").arg(fieldTitle(field), columnLetter(column));
        } else if (!hiddenOnes.isEmpty()) {
            map.notes << QStringLiteral("%1：隐藏的 %2 列标题相同，没有用它，取了 %3 列。")
                             .arg(fieldTitle(field), letters(hiddenOnes), columnLetter(column));
        }
    }
    applyTitleUnits(&map, titles);
    return map;
}

void applyTitleUnits(ColumnMap *map, const QList<Cell> &titles)
{
    const auto titleOf = [&titles](int column) {
        return column >= 0 && column < titles.size() ? splitTitle(titles.at(column).text)
                                                     : std::pair<QString, QString>();
    };
    if (const auto unit = sizeUnitOfTitle(titleOf(map->column(Field::Length)).second))
        map->units.length = *unit;
    if (const auto unit = sizeUnitOfTitle(titleOf(map->column(Field::Diameter)).second))
        map->units.diameter = *unit;
    // A declared column titled by its unit alone (CBM, BF) names it too.
    const auto [bare, unit] = titleOf(map->column(Field::Declared));
    auto declared = volumeUnitOfTitle(unit);
    if (!declared)
        declared = volumeUnitOfTitle(bare);
    if (declared) {
        map->units.declared = declared->unit;
        map->units.declaredInThousands = declared->thousands;
    }
}

std::optional<ColumnMap> parseColumnsOption(const QString &text, const Units &units,
                                            QString *error)
{
    ColumnMap map;
    map.units = units;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(u'=');
        const QString key = pair.value(0).trimmed().toLower();
        const int column = pair.size() == 2 ? columnIndex(pair.at(1).trimmed()) : -1;
        int field = -1;
        for (int i = 0; i < fieldCount; ++i) {
            if (fieldKey(Field(i)) == key)
                field = i;
        }
        if (field < 0) {
            *error = QStringLiteral("--columns 中的“%1”不是已知的列（可用：length、diameter、"
                                    "pieces、species、declared、bundle）。")
                         .arg(part);
            return std::nullopt;
        }
        if (column < 0) {
            *error = QStringLiteral("--columns 中的“%1”没有给出列字母（例如 length=C）。").arg(part);
            return std::nullopt;
        }
        map.setColumn(Field(field), column);
    }
    if (!map.hasSizes()) {
        *error = QStringLiteral("--columns 至少要给出 length 和 diameter 两列。");
        return std::nullopt;
    }
    return map;
}

QString titleKey(const QList<Cell> &titles)
{
    QStringList parts;
    for (const Cell &cell : titles)
        parts << withoutBlanks(cell.text);
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(u'|');
}

} // namespace tesvane::import
