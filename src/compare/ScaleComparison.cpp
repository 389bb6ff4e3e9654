#include "ScaleComparison.h"

#include "SheetWords.h"
#include "rules/Gain.h"
#include "rules/SizeUnits.h"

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
const double metresPerFoot = rules::convertSize(1, rules::SizeUnit::Foot, rules::SizeUnit::Metre);
const double hoppusM3PerHoppusFoot = metresPerFoot * metresPerFoot * metresPerFoot;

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

// A line's logs read once for all the scales: one size and its pieces per
// packing row the supplier gave (or the stored size and pieces). A tally
// repeats its sizes line after line, and some scales take far longer per
// log than a lookup: each scale works out each distinct size once (`size`
// indexes it). `reason` is why no scale can measure the line, if so.
struct Measure
{
    int size = -1;
    qint64 pieces = 0;
};
struct LineSizes
{
    std::optional<double> length;
    std::optional<double> diameter;
    std::optional<qint64> pieces;
    QList<Measure> measures;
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

// Distinct sizes, with their units: the same number in feet and in metres
// are two sizes.
struct SizeKey
{
    quint64 length;
    quint64 diameter;
    int lengthUnit;
    int diameterUnit;
    bool operator==(const SizeKey &) const = default;
};
size_t qHash(const SizeKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.length, key.diameter, key.lengthUnit, key.diameterUnit);
}

class DistinctSizes
{
public:
    int indexOf(const rules::Size &length, const rules::Size &diameter)
    {
        const SizeKey key{std::bit_cast<quint64>(length.value), std::bit_cast<quint64>(diameter.value),
                          int(length.unit), int(diameter.unit)};
        auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            found = m_index.insert(key, int(m_sizes.size()));
            m_sizes.append({length, diameter});
        }
        return *found;
    }
    const QList<std::pair<rules::Size, rules::Size>> &sizes() const { return m_sizes; }

private:
    QList<std::pair<rules::Size, rules::Size>> m_sizes;
    QHash<SizeKey, int> m_index;
};

// What a scale takes as its input: its units and whether a girth. Scales
// of one kind share the inputs of every size.
int inputKind(const ScaleInfo &info)
{
    return (info.measuresGirth() ? 2 : 0) + (info.metric() ? 0 : 1);
}

// One scale's cells, in place, for lines whose piece volumes by size are
// `volumes`. A line is measured when each of its logs is.
void fillCells(CompareColumn *column, const QList<LineSizes> &sizes,
               const QList<rules::scales::ScaleVolume> &volumes)
{
    column->cells.resize(sizes.size());
    CompareCell *cell = column->cells.data();
    for (const LineSizes &line : sizes) {
        if (!line.reason.isEmpty()) {
            cell->reason = line.reason;
        } else {
            Fixed4 sum;
            int decimals = 0;
            QString refusal;
            for (const Measure &measure : line.measures) {
                const rules::scales::ScaleVolume &piece = volumes.at(measure.size);
                if (!piece.ok) {
                    refusal = piece.error;
                    break;
                }
                sum += piece.volume.times(measure.pieces);
                decimals = std::max(decimals, piece.decimals);
            }
            if (refusal.isEmpty()) {
                cell->measured = true;
                cell->volume = sum;
                cell->decimals = decimals;
            } else {
                cell->reason = refusal;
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

ScaleComparison compareLines(const QList<CompareLine> &lines, const QList<const Scale *> &scales,
                             const QString &supplierScale, std::optional<VolumeUnit> declaredUnit)
{
    ScaleComparison result;
    result.lines = lines;
    result.supplierScale = supplierScale;
    QList<LineSizes> sizes;
    sizes.reserve(lines.size());
    DistinctSizes distinct;
    for (const CompareLine &line : lines) {
        LineSizes read{number(line.length), number(line.diameter), wholePieces(line.pieces), {}};
        read.reason = lineReason(read);
        if (read.pieces)
            result.totalPieces += *read.pieces;
        if (read.reason.isEmpty()) {
            qint64 givenPieces = 0;
            for (const GivenLogs &logs : line.given)
                givenPieces += logs.pieces;
            if (!line.given.isEmpty() && givenPieces == *read.pieces) {
                for (const GivenLogs &logs : line.given)
                    read.measures.append({distinct.indexOf(logs.length, logs.diameter), logs.pieces});
            } else {
                read.measures.append({distinct.indexOf({*read.length, rules::SizeUnit::Metre},
                                                       {*read.diameter, rules::SizeUnit::Centimetre}),
                                      *read.pieces});
            }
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

    std::array<QList<ScaleInput>, 4> inputsOfKind;
    QList<rules::scales::ScaleVolume> volumes;
    volumes.reserve(distinct.sizes().size());
    const auto scaleColumn = [&](const Scale *scale) {
        const ScaleInfo &info = scale->info();
        QList<ScaleInput> &inputs = inputsOfKind[size_t(inputKind(info))];
        if (inputs.isEmpty()) {
            inputs.reserve(distinct.sizes().size());
            for (const auto &[length, diameter] : distinct.sizes())
                inputs.append(scaleInput(info, length, diameter));
        }
        volumes.clear();
        for (const ScaleInput &input : std::as_const(inputs))
            volumes.append(scale->pieceVolume(input.length, input.diameter));

        CompareColumn column;
        column.scale = scale;
        column.name = info.name;
        column.title = info.title;
        column.unit = info.unit;
        column.metric = info.metric();
        fillCells(&column, sizes, volumes);
        addUp(&column, result.columns.first());
        return column;
    };

    // What the supplier's packing list declared comes first: it is what was
    // paid for.
    const bool anyDeclared = std::any_of(lines.begin(), lines.end(), [](const CompareLine &line) {
        return line.declared.has_value();
    });
    if (anyDeclared) {
        result.declaredUnit = declaredUnit.value_or(rules::scales::declaredUnitOf(supplierScale));
        CompareColumn declared;
        declared.source = ColumnSource::Declared;
        declared.name = declaredColumnName;
        declared.title = QStringLiteral("来货材积");
        if (!supplierScale.isEmpty())
            declared.title += QStringLiteral("（%1）").arg(supplierScale);
        declared.unit = result.declaredUnit;
        declared.metric = declared.unit == VolumeUnit::CubicMetre;
        declared.totalDecimals = declared.unit == VolumeUnit::CubicMetre ? gbDecimals : 2;
        for (const CompareLine &line : lines) {
            if (!line.declared) {
                declared.cells.append(refused(QStringLiteral("码单中本行没有来货材积")));
                continue;
            }
            CompareCell cell;
            cell.measured = true;
            cell.volume = *line.declared;
            cell.decimals = declared.totalDecimals;
            declared.cells.append(cell);
        }
        addUp(&declared, result.columns.first());
        // Set beside the supplier scale's own volume of the same lines in
        // the same unit; never beside a figure in another unit.
        const Scale *own = rules::scales::findSupplierScale(supplierScale);
        if (own && own->info().unit == declared.unit) {
            const CompareColumn computed = scaleColumn(own);
            Fixed4 theirs;
            Fixed4 ours;
            bool any = false;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (declared.cells.at(i).measured && computed.cells.at(i).measured) {
                    theirs += declared.cells.at(i).volume;
                    ours += computed.cells.at(i).volume;
                    any = true;
                }
            }
            if (any) {
                declared.sameUnitTitle = own->info().title;
                declared.sameUnitTotal = ours;
                declared.declaredOfSameUnit = theirs;
            }
        }
        result.columns.append(declared);
    }

    result.columns.reserve(result.columns.size() + scales.size());
    for (const Scale *scale : scales) {
        // The national volumes are the stored column already, when the
        // lines carry stored volumes; sizes alone are measured here.
        if (scale->info().name == result.stored().name && result.stored().measuredLines > 0)
            continue;
        result.columns.append(scaleColumn(scale));
    }
    return result;
}

QString CompareColumn::totalText() const
{
    if (measuredLines == 0)
        return QString();
    return total.fixedText(totalDecimals);
}

namespace {

// A column's total in m³ where the unit is a volume in metric or hoppus
// measure; none in board feet, which measure sawn yield, not volume.
std::optional<double> cubicMetresOf(VolumeUnit unit, const Fixed4 &total)
{
    switch (unit) {
    case VolumeUnit::CubicMetre:
        return total.toDouble();
    case VolumeUnit::HoppusFoot:
        return total.toDouble() * hoppusM3PerHoppusFoot;
    case VolumeUnit::BoardFoot:
    case VolumeUnit::TenBoardFeet:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> CompareColumn::gbRatio() const
{
    if (measuredLines == 0 || total.units() <= 0)
        return std::nullopt;
    const auto m3 = cubicMetresOf(unit, total);
    if (!m3)
        return std::nullopt;
    return gbOfMeasured.toDouble() / *m3;
}

Gain CompareColumn::gain() const
{
    if (source == ColumnSource::StoredGb || measuredLines == 0 || total.units() <= 0)
        return {};
    const double gb = gbOfMeasured.toDouble();
    if (const auto m3 = cubicMetresOf(unit, total)) {
        if (const auto percent = rules::gainPercent(gb, *m3))
            return {Gain::Kind::Percent, *percent};
        return {};
    }
    if (source == ColumnSource::Declared) {
        if (!sameUnitTotal || !declaredOfSameUnit)
            return {};
        if (const auto percent = rules::gainPercent(sameUnitTotal->toDouble(), declaredOfSameUnit->toDouble()))
            return {Gain::Kind::Percent, *percent};
        return {};
    }
    const double boardFeet = total.toDouble() * (unit == VolumeUnit::TenBoardFeet ? 10 : 1);
    return {Gain::Kind::M3PerThousandBf, gb / boardFeet * 1000};
}

std::optional<double> CompareColumn::gbPriceFor(double price) const
{
    const double gb = gbOfMeasured.toDouble();
    if (measuredLines == 0 || total.units() <= 0 || gb <= 0 || !std::isfinite(price))
        return std::nullopt;
    // The quantity the contract price is per.
    const double priced = pricedQuantity(unit, total.toDouble());
    return price * priced / gb;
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

QString priceUnitText(const CompareColumn &column)
{
    switch (column.unit) {
    case VolumeUnit::CubicMetre:
        return QStringLiteral("每 m³");
    case VolumeUnit::HoppusFoot:
        return QStringLiteral("每霍普斯立方英尺");
    case VolumeUnit::BoardFoot:
    case VolumeUnit::TenBoardFeet:
        return rules::scales::unitsPerPrice(column.unit) == 1 ? QStringLiteral("每") + unitText(column.unit)
                                         : QStringLiteral("每千板英尺");
    }
    return {};
}

QString contractPriceText(const ScaleComparison &comparison)
{
    if (!comparison.contractPrice)
        return {};
    const CompareColumn *column = nullptr;
    for (const CompareColumn &each : comparison.columns) {
        if (each.source != ColumnSource::StoredGb && each.name == comparison.contractPrice->column)
            column = &each;
    }
    if (!column)
        return {};
    const double price = comparison.contractPrice->price;
    const QString given = QStringLiteral("合同单价 %1 %2（%3）")
                              .arg(QString::number(price, 'f', 2), priceUnitText(*column), column->title);
    const auto gbPrice = column->gbPriceFor(price);
    if (!gbPrice)
        return given + QStringLiteral("：该尺规没有可计的材积，无法折算。");
    return given + QStringLiteral("，折合国标单价 %1 每 m³。").arg(QString::number(*gbPrice, 'f', 2));
}

QStringList comparisonNotes(const ScaleComparison &comparison)
{
    QStringList notes;
    const bool given = std::any_of(comparison.lines.begin(), comparison.lines.end(),
                                   [](const CompareLine &line) { return !line.given.isEmpty(); });
    if (given)
        notes << NotesText::tr("各尺规按来货码单所列的原始尺寸（长、径及其单位）计算，"
                               "没有码单的行以本单所存的长、径为检尺值；国标材积为本单所存材积（国标检尺）。");
    else
        notes << NotesText::tr("各尺规均以本单所存的长、径为检尺值计算；国标材积为本单所存材积。");
    bool girth = false;
    for (const CompareColumn &column : comparison.columns) {
        if (column.scale && column.scale->info().measuresGirth())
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
        boardFeet = boardFeet
                    || (column.source == ColumnSource::Scale
                        && (column.unit == VolumeUnit::BoardFoot || column.unit == VolumeUnit::TenBoardFeet));
    }
    if (percent)
        notes << NotesText::tr("涨方：按体积计的尺规为（国标−尺规）÷尺规%1。")
                     .arg(hoppusFeet ? NotesText::tr("，霍普斯立方英尺按 1 英尺 = 0.3048 米折算")
                                     : QString());
    if (boardFeet)
        notes << NotesText::tr("板英尺尺规的涨方为每千板英尺折合的国标立方米数。");
    for (const CompareColumn &column : comparison.columns) {
        if (column.source == ColumnSource::Declared && column.sameUnitTotal)
            notes << NotesText::tr("来货材积（%1）与按%2计算的同一单位的材积 %3 相比。")
                         .arg(unitText(column.unit), column.sameUnitTitle,
                              column.sameUnitTotal->fixedText(column.totalDecimals));
    }
    if (percent || boardFeet)
        notes << NotesText::tr("各尺规只与其计入的各行的国标材积相比。");
    return notes;
}

} // namespace tesvane::compare
