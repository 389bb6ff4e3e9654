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
                QStringLiteral("m3"), QStringLiteral("cbm")},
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

bool isFeet(const QString &unit)
{
    return unit == u"ft" || unit == u"feet" || unit == u"foot" || unit == u"英尺";
}
bool isMetre(const QString &unit)
{
    return unit == u"m" || unit == u"米";
}
bool isInch(const QString &unit)
{
    return unit == u"in" || unit == u"inch" || unit == u"inches" || unit == u"英寸"
           || unit == u"\"";
}
bool isCentimetre(const QString &unit)
{
    return unit == u"cm" || unit == u"厘米";
}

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

std::optional<Units> parseUnits(const QString &text, QString *error)
{
    const QString units = withoutBlanks(text);
    if (units == u"m,cm")
        return Units{};
    if (units == u"ft,in")
        return Units{true, true};
    *error = QStringLiteral("--units 只能是 m,cm 或 ft,in，不能是“%1”。").arg(text);
    return std::nullopt;
}

QString unitsText(const Units &units)
{
    return QStringLiteral("%1,%2").arg(units.lengthInFeet ? u"ft" : u"m",
                                       units.diameterInInches ? u"in" : u"cm");
}

std::optional<Units> unitsFromText(const QString &text)
{
    for (const bool feet : {false, true}) {
        for (const bool inches : {false, true}) {
            if (text == unitsText({feet, inches}))
                return Units{feet, inches};
        }
    }
    return std::nullopt;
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
        const auto [bare, unit] = splitTitle(titles.at(column).text);
        if (field == Field::Length && (isFeet(unit) || isMetre(unit)))
            map.units.lengthInFeet = isFeet(unit);
        if (field == Field::Diameter && (isInch(unit) || isCentimetre(unit)))
            map.units.diameterInInches = isInch(unit);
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
    return map;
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
        parts << splitTitle(cell.text).first;
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(u'|');
}

} // namespace tesvane::import
