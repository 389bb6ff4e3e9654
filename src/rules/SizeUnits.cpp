#include "SizeUnits.h"

#include "NumberText.h"

#include <QStringList>
#include <cmath>
#include <tuple>

namespace tesvane::rules {

namespace {

// Each unit in metres, exactly as defined.
double metresPer(SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Metre:
        return 1;
    case SizeUnit::Centimetre:
        return 0.01;
    case SizeUnit::Millimetre:
        return 0.001;
    case SizeUnit::Foot:
        return 0.3048;
    case SizeUnit::Inch:
        return 0.0254;
    }
    return 1;
}

constexpr double noise = 1e-9;

} // namespace

QString sizeUnitCode(SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Metre:
        return QStringLiteral("m");
    case SizeUnit::Centimetre:
        return QStringLiteral("cm");
    case SizeUnit::Millimetre:
        return QStringLiteral("mm");
    case SizeUnit::Foot:
        return QStringLiteral("ft");
    case SizeUnit::Inch:
        return QStringLiteral("in");
    }
    return {};
}

std::optional<SizeUnit> sizeUnitFromCode(const QString &code)
{
    for (const SizeUnit unit : {SizeUnit::Metre, SizeUnit::Centimetre, SizeUnit::Millimetre,
                                SizeUnit::Foot, SizeUnit::Inch}) {
        if (code == sizeUnitCode(unit))
            return unit;
    }
    return std::nullopt;
}

QString sizeUnitText(SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Metre:
        return QStringLiteral("米");
    case SizeUnit::Centimetre:
        return QStringLiteral("厘米");
    case SizeUnit::Millimetre:
        return QStringLiteral("毫米");
    case SizeUnit::Foot:
        return QStringLiteral("英尺");
    case SizeUnit::Inch:
        return QStringLiteral("英寸");
    }
    return {};
}

bool isMetric(SizeUnit unit)
{
    return unit != SizeUnit::Foot && unit != SizeUnit::Inch;
}

QString sizeText(const Size &size)
{
    return generalText(size.value) + u' ' + sizeUnitText(size.unit);
}

QString givenSizeText(const Size &length, const Size &diameter)
{
    return sizeText(length) + QStringLiteral(" × ") + sizeText(diameter);
}

bool differsFromCheckSize(const Size &length, const Size &diameter, double checkLength,
                          double checkDiameter)
{
    return sizeIn(length, SizeUnit::Metre) != checkLength
           || sizeIn(diameter, SizeUnit::Centimetre) != checkDiameter;
}

void GivenSizeList::add(const Size &length, const Size &diameter)
{
    const auto key = [](const Given &given) {
        return std::make_tuple(sizeIn(given.length, SizeUnit::Metre),
                               sizeIn(given.diameter, SizeUnit::Centimetre), given.length.value,
                               int(given.length.unit), given.diameter.value, int(given.diameter.unit));
    };
    const Given added{length, diameter};
    qsizetype place = 0;
    while (place < m_sizes.size() && key(m_sizes.at(place)) < key(added))
        ++place;
    if (place < m_sizes.size() && key(m_sizes.at(place)) == key(added))
        return;
    // Only whether there are more is kept: a line may hold a million logs.
    if (m_sizes.size() == shown) {
        m_more = true;
        if (place == shown)
            return;
        m_sizes.removeLast();
    }
    m_sizes.insert(place, added);
}

QString GivenSizeList::text() const
{
    QStringList texts;
    for (const Given &given : m_sizes)
        texts << givenSizeText(given.length, given.diameter);
    if (m_more)
        texts << QStringLiteral("…");
    return texts.join(QStringLiteral("；"));
}

double convertSize(double value, SizeUnit from, SizeUnit to)
{
    if (from == to)
        return value;
    const double fromMetres = metresPer(from);
    const double toMetres = metresPer(to);
    // Within the metric units by a whole power of ten, so that 4.2 m stays
    // 420 cm rather than 420.00000000000006.
    if (isMetric(from) && isMetric(to))
        return fromMetres > toMetres ? value * std::round(fromMetres / toMetres)
                                     : value / std::round(toMetres / fromMetres);
    return value * fromMetres / toMetres;
}

int wholeFeet(double metres)
{
    if (!std::isfinite(metres) || metres <= 0)
        return 0;
    return int(std::floor(convertSize(metres, SizeUnit::Metre, SizeUnit::Foot) + noise));
}

int nearestInches(double centimetres)
{
    if (!std::isfinite(centimetres) || centimetres <= 0)
        return 0;
    // Halves go down: x.5 becomes x.
    return int(std::ceil(convertSize(centimetres, SizeUnit::Centimetre, SizeUnit::Inch) - 0.5 - noise));
}

} // namespace tesvane::rules
