#include "ScaleComparison.h"

#include "ImperialSizes.h"
#include "SheetWords.h"
#include "rules/ImperialUnits.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace tesvane::compare {

using rules::Fixed4;
using rules::scales::Scale;
using rules::scales::ScaleInfo;
using rules::scales::VolumeUnit;

namespace {

// A hoppus cubic foot is the quarter-girth volume of a log measured in feet;
// in metres the same log has (0.3048 m/ft)³ as many quarter-girth m³.
constexpr double hoppusM3PerHoppusFoot = rules::metresPerFoot * rules::metresPerFoot * rules::metresPerFoot;

// The stored national-rule volumes print as the rule does.
constexpr int gbDecimals = 4;

std::optional<double> number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = true;
    // The engines give numbers back as numbers, read by their own type; a
    // text column as text.
    double x = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
        x = *static_cast<const double *>(value.constData());
        break;
    case QMetaType::LongLong:
        x = double(*static_cast<const qlonglong *>(value.constData()));
        break;
    case QMetaType::Int:
        x = *static_cast<const int *>(value.constData());
        break;
    default:
        x = value.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    return x;
}

// Pieces are whole logs; a stored line with anything else is not measured.
std::optional<qint64> wholePieces(const QVariant &value)
{
    const auto x = number(value);
    if (!x || *x < 0 || *x != std::floor(*x) || *x > 1e9)
        return std::nullopt;
    return qint64(*x);
}

CompareCell refused(const QString &reason)
{
    CompareCell cell;
    cell.reason = reason;
    return cell;
}

// A line's sizes read once for all the scales. A tally repeats its sizes
// line after line, and some scales take far longer per log than a lookup:
// each scale works out each distinct size once (`size` indexes it).
// `reason` is why no scale can measure the line (no length, ...), if so.
struct LineSizes
{
    std::optional<double> length;
    std::optional<double> diameter;
    std::optional<qint64> pieces;
    int size = -1;
    QString reason{};
};

QString lineReason(const LineSizes &line)
{
    if (!line.length)
        return QStringLiteral("本行没有长度");
    if (!line.diameter)
        return QStringLiteral("本行没有径级");
    if (!line.pieces)
        return QStringLiteral("本行根数不是整数");
    return {};
}

// What a scale takes as its input: the diameter or the girth, in metric or
// imperial units. Scales of one kind share the inputs of every size.
int inputKind(const ScaleInfo &info)
{
    return (measuresGirth(info) ? 2 : 0) + (info.metric ? 0 : 1);
}

// One scale's cells, in place, for lines whose piece volumes by size are
// `volumes`.
void fillCells(CompareColumn *column, const QList<LineSizes> &sizes,
               const QList<rules::scales::ScaleVolume> &volumes)
{
    column->cells.resize(sizes.size());
    CompareCell *cell = column->cells.data();
    for (const LineSizes &line : sizes) {
        if (!line.reason.isEmpty()) {
            cell->reason = line.reason;
        } else {
            const rules::scales::ScaleVolume &piece = volumes.at(line.size);
            if (piece.ok) {
                cell->measured = true;
                cell->volume = piece.volume.times(*line.pieces);
                cell->decimals = piece.decimals;
            } else {
                cell->reason = piece.error;
            }
        }
        ++cell;
    }
}

CompareCell storedCell(const CompareLine &line)
{
    const auto volume = number(line.gbVolume);
    if (!volume || !Fixed4::representable(*volume))
        return refused(QStringLiteral("本行没有国标材积"));
    CompareCell cell;
    cell.measured = true;
    cell.volume = Fixed4::fromNumber(*volume);
    cell.decimals = gbDecimals;
    return cell;
}

// Sums the measured cells, and the stored GB volume of the same lines.
void addUp(CompareColumn *column, const CompareColumn &stored)
{
    for (qsizetype i = 0; i < column->cells.size(); ++i) {
        const CompareCell &cell = column->cells.at(i);
        if (!cell.measured) {
            ++column->refusedLines;
            continue;
        }
        ++column->measuredLines;
        column->total += cell.volume;
        column->totalDecimals = std::max(column->totalDecimals, cell.decimals);
        if (stored.cells.at(i).measured)
            column->gbOfMeasured += stored.cells.at(i).volume;
    }
}

// The notes' words, Chinese as written here or in the active translation.
struct NotesText
{
    Q_DECLARE_TR_FUNCTIONS(ComparisonNotes)
};

} // namespace

bool measuresGirth(const ScaleInfo &info)
{
    // The quarter-girth rules take the mid girth where the others take a
    // diameter.
    return info.name == QLatin1String("hoppus") || info.name == QLatin1String("hoppus-ft");
}

ScaleInput scaleInput(const ScaleInfo &info, double metres, double centimetres)
{
    if (!(metres > 0) || !(centimetres > 0))
        return {metres, centimetres};
    // A round log's girth; the stored diameter is the only size there is.
    const double across = measuresGirth(info) ? std::numbers::pi * centimetres : centimetres;
    if (info.metric)
        return {metres, across};
    return {double(wholeFeet(metres)), double(nearestInches(across))};
}

ScaleComparison compareLines(const QList<CompareLine> &lines, const QList<const Scale *> &scales,
                             const QString &supplierScale)
{
    ScaleComparison result;
    result.lines = lines;
    result.supplierScale = supplierScale;
    QList<LineSizes> sizes;
    sizes.reserve(lines.size());
    QList<std::pair<double, double>> distinct; // length, diameter
    QHash<std::pair<quint64, quint64>, int> distinctIndex;
    for (const CompareLine &line : lines) {
        LineSizes read{number(line.length), number(line.diameter), wholePieces(line.pieces)};
        read.reason = lineReason(read);
        if (read.pieces)
            result.totalPieces += *read.pieces;
        if (read.reason.isEmpty()) {
            const std::pair<quint64, quint64> key{std::bit_cast<quint64>(*read.length),
                                                  std::bit_cast<quint64>(*read.diameter)};
            auto found = distinctIndex.constFind(key);
            if (found == distinctIndex.constEnd()) {
                found = distinctIndex.insert(key, int(distinct.size()));
                distinct.append({*read.length, *read.diameter});
            }
            read.size = *found;
        }
        sizes.append(read);
    }

    CompareColumn stored;
    stored.source = ColumnSource::StoredGb;
    stored.name = QStringLiteral("gb");
    stored.title = QStringLiteral("国标材积");
    stored.totalDecimals = gbDecimals;
    for (const CompareLine &line : lines)
        stored.cells.append(storedCell(line));
    addUp(&stored, stored);
    result.columns.append(stored);

    // What the supplier's packing list declared comes first: it is what was
    // paid for.
    const bool anyDeclared = std::any_of(lines.begin(), lines.end(), [](const CompareLine &line) {
        return line.declared.has_value();
    });
    if (anyDeclared) {
        CompareColumn declared;
        declared.source = ColumnSource::Declared;
        declared.name = QStringLiteral("declared");
        declared.title = QStringLiteral("来货材积");
        if (!supplierScale.isEmpty())
            declared.title += QStringLiteral("（%1）").arg(supplierScale);
        declared.totalDecimals = gbDecimals;
        for (const CompareLine &line : lines) {
            if (!line.declared) {
                declared.cells.append(refused(QStringLiteral("码单中本行没有来货材积")));
                continue;
            }
            CompareCell cell;
            cell.measured = true;
            cell.volume = *line.declared;
            cell.decimals = gbDecimals;
            declared.cells.append(cell);
        }
        addUp(&declared, result.columns.first());
        result.columns.append(declared);
    }

    std::array<QList<ScaleInput>, 4> inputsOfKind;
    QList<rules::scales::ScaleVolume> volumes;
    volumes.reserve(distinct.size());
    result.columns.reserve(result.columns.size() + scales.size());
    for (const Scale *scale : scales) {
        const ScaleInfo &info = scale->info();
        QList<ScaleInput> &inputs = inputsOfKind[size_t(inputKind(info))];
        if (inputs.isEmpty()) {
            inputs.reserve(distinct.size());
            for (const auto &[length, diameter] : std::as_const(distinct))
                inputs.append(scaleInput(info, length, diameter));
        }
        volumes.clear();
        for (const ScaleInput &input : std::as_const(inputs))
            volumes.append(scale->pieceVolume(input.length, input.diameter));

        CompareColumn &column = result.columns.emplace_back();
        column.scale = scale;
        column.name = info.name;
        column.title = info.title;
        column.unit = info.unit;
        column.metric = info.metric;
        fillCells(&column, sizes, volumes);
        addUp(&column, result.columns.first());
    }
    return result;
}

QString CompareColumn::totalText() const
{
    if (measuredLines == 0)
        return QString();
    return total.fixedText(totalDecimals);
}

std::optional<double> CompareColumn::gbRatio() const
{
    if (measuredLines == 0 || total.units() <= 0)
        return std::nullopt;
    return gbOfMeasured.toDouble() / total.toDouble();
}

Gain CompareColumn::gain() const
{
    if (source == ColumnSource::StoredGb || measuredLines == 0 || total.units() <= 0)
        return {};
    const double gb = gbOfMeasured.toDouble();
    const double own = total.toDouble();
    switch (unit) {
    case VolumeUnit::CubicMetre:
        return {Gain::Kind::Percent, (gb - own) / own * 100};
    case VolumeUnit::HoppusFoot: {
        const double m3 = own * hoppusM3PerHoppusFoot;
        return {Gain::Kind::Percent, (gb - m3) / m3 * 100};
    }
    case VolumeUnit::BoardFoot:
        return {Gain::Kind::M3PerThousandBf, gb / own * 1000};
    case VolumeUnit::TenBoardFeet:
        return {Gain::Kind::M3PerThousandBf, gb / (own * 10) * 1000};
    }
    return {};
}

std::optional<double> CompareColumn::gbPriceFor(double price) const
{
    const double gb = gbOfMeasured.toDouble();
    if (measuredLines == 0 || total.units() <= 0 || gb <= 0 || !std::isfinite(price))
        return std::nullopt;
    return price * pricedQuantity(unit, total.toDouble()) / gb;
}

double pricedQuantity(VolumeUnit unit, double volume)
{
    switch (unit) {
    case VolumeUnit::BoardFoot:
        return volume / 1000;
    case VolumeUnit::TenBoardFeet:
        return volume / 100;
    case VolumeUnit::CubicMetre:
    case VolumeUnit::HoppusFoot:
        break;
    }
    return volume;
}

bool ScaleComparison::hasImperialScale() const
{
    for (const CompareColumn &column : columns) {
        if (column.source == ColumnSource::Scale && !column.metric)
            return true;
    }
    return false;
}

QStringList defaultScaleNames()
{
    return {QStringLiteral("jas"), QStringLiteral("gost"), QStringLiteral("brereton")};
}

QString gainText(const Gain &gain)
{
    switch (gain.kind) {
    case Gain::Kind::None:
        return {};
    case Gain::Kind::Percent: {
        const QString digits = QString::number(gain.value, 'f', 2);
        return (gain.value >= 0 && !digits.startsWith(QLatin1Char('-')) ? QStringLiteral("+") : QString())
               + digits + QLatin1Char('%');
    }
    case Gain::Kind::M3PerThousandBf:
        return QString::number(gain.value, 'f', 3)
               + QCoreApplication::translate("ComparisonSheet", " m³/千板英尺");
    }
    return {};
}

QStringList comparisonNotes(const ScaleComparison &comparison)
{
    QStringList notes;
    notes << NotesText::tr("各尺规均以本单所存的长、径为检尺值计算；国标材积为本单所存材积。");
    bool girth = false;
    for (const CompareColumn &column : comparison.columns) {
        if (column.scale && measuresGirth(column.scale->info()))
            girth = true;
    }
    if (girth)
        notes << NotesText::tr("霍普斯（四分围）法的中围按圆木周长（π×径）计。");
    if (comparison.hasImperialScale())
        notes << NotesText::tr("英制尺规：长度按整英尺向下取整，径按最接近的整英寸"
                                "（半英寸向下）换算。");
    for (const CompareColumn &column : comparison.columns) {
        if (column.source == ColumnSource::Scale && column.refusedLines > 0)
            notes << NotesText::tr("%1：%2 行的尺寸不在该尺规范围内，未计入其合计与涨方。")
                         .arg(scaleTitleText(column.scale->info()))
                         .arg(column.refusedLines);
    }
    // Only the gains shown are explained.
    bool percent = false;
    bool hoppusFeet = false;
    bool boardFeet = false;
    for (const CompareColumn &column : comparison.columns) {
        if (column.source == ColumnSource::StoredGb)
            continue;
        percent = percent || column.unit == VolumeUnit::CubicMetre
                  || column.unit == VolumeUnit::HoppusFoot;
        hoppusFeet = hoppusFeet || column.unit == VolumeUnit::HoppusFoot;
        boardFeet = boardFeet || column.unit == VolumeUnit::BoardFoot
                    || column.unit == VolumeUnit::TenBoardFeet;
    }
    if (percent)
        notes << NotesText::tr("涨方：按体积计的尺规为（国标−尺规）÷尺规%1。")
                     .arg(hoppusFeet ? NotesText::tr("，霍普斯立方英尺按 1 英尺 = 0.3048 米折算")
                                     : QString());
    if (boardFeet)
        notes << NotesText::tr("板英尺尺规的涨方为每千板英尺折合的国标立方米数。");
    if (percent || boardFeet)
        notes << NotesText::tr("各尺规只与其计入的各行的国标材积相比。");
    return notes;
}

} // namespace tesvane::compare
