#include "ScaleCases.h"

#include "rules/NumberReading.h"
#include "rules/scales/Scale.h"

#include <cmath>
#include <limits>

namespace tesvane::rules::calc {

namespace {

using namespace tesvane::rules::scales;

constexpr double maxPieces = 1e9;

CaseOutcome refused(const QString &reason)
{
    return {CaseOutcome::Status::RuleFailed, reason.toStdString()};
}

QString knownNames()
{
    QStringList names;
    for (const Scale *scale : allScales())
        names.append(scale->info().name);
    return names.join(QStringLiteral("、"));
}

} // namespace

CaseOutcome computeScaleCase(const QStringList &fields)
{
    if (fields.size() != 4 && fields.size() != 5)
        return {CaseOutcome::Status::BadCase,
                "scale 需要 名称 长 径 [根数]（得到 " + std::to_string(fields.size() - 1) + " 个）。"};
    const Scale *scale = findScale(fields[1]);
    if (!scale)
        return {CaseOutcome::Status::BadCase,
                ("未知的材积规则“" + fields[1] + "”：应为 " + knownNames() + " 之一。").toStdString()};
    const QString prefix = scale->info().name + QStringLiteral("：");

    const QStringList labels{QStringLiteral("长度"), QStringLiteral("径级"), QStringLiteral("根数")};
    double numbers[3] = {0, 0, 1};
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const auto number = readNumber(fields[i]);
        if (!number)
            return refused(prefix + labels[i - 2] + QStringLiteral("“") + fields[i].trimmed()
                           + QStringLiteral("”不是数。"));
        numbers[i - 2] = *number;
    }
    const double pieces = numbers[2];
    if (std::signbit(pieces) || pieces != std::floor(pieces) || pieces > maxPieces)
        return refused(prefix + QStringLiteral("根数“") + fields.value(4).trimmed()
                       + QStringLiteral("”应为不超过 10 亿的非负整数。"));

    const ScaleVolume piece = scale->pieceVolume(numbers[0], numbers[1]);
    if (!piece.ok)
        return refused(prefix + piece.error);
    const __int128 total = __int128(piece.volume.units()) * qint64(pieces);
    if (total > std::numeric_limits<qint64>::max())
        return refused(prefix + QStringLiteral("总材积过大。"));
    const Fixed4 sum = Fixed4::fromUnits(qint64(total));
    return {CaseOutcome::Status::Computed,
            (piece.text() + QLatin1Char('\t') + sum.fixedText(piece.decimals)).toStdString()};
}

std::string scaleList()
{
    std::string out;
    for (const Scale *scale : allScales()) {
        const ScaleInfo &info = scale->info();
        const QString line = info.name + QLatin1Char('\t') + info.title + QStringLiteral("\tL ")
                             + sizeUnitCode(info.lengthUnit) + QStringLiteral("\tD ") + sizeUnitCode(info.diameterUnit)
                             + QStringLiteral("（") + info.diameterInput + QStringLiteral("）\t")
                             + unitText(info.unit) + QLatin1Char('\n');
        out += line.toStdString();
    }
    return out;
}

} // namespace tesvane::rules::calc
