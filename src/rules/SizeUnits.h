#pragma once

#include <QString>
#include <QList>
#include <optional>

namespace tesvane::rules {

// The units a log's length or diameter is measured in. Every conversion
// between them goes through convertSize: an inch and a foot are defined
// exactly in metric units (2.54 cm, 0.3048 m).
enum class SizeUnit { Metre, Centimetre, Millimetre, Foot, Inch };

// "m", "cm", "mm", "ft", "in": as stored and as --units takes them.
QString sizeUnitCode(SizeUnit unit);
std::optional<SizeUnit> sizeUnitFromCode(const QString &code);
// "米", "厘米", ...: as windows and sheets show them.
QString sizeUnitText(SizeUnit unit);
bool isMetric(SizeUnit unit);

// A value as it was measured: its number and its unit.
struct Size
{
    double value = 0;
    SizeUnit unit = SizeUnit::Metre;
};

// A size as it was measured: "16 英尺", "13.6 厘米".
QString sizeText(const Size &size);
// A log's length and diameter as a supplier gave them: "16 英尺 × 10 英寸".
QString givenSizeText(const Size &length, const Size &diameter);
// Whether sizes as given differ from the national check sizes made of
// them (length in metres, diameter in centimetres).
bool differsFromCheckSize(const Size &length, const Size &diameter, double checkLength,
                          double checkDiameter);

// The different sizes a supplier gave for the logs of one tally line, as
// shown beside its check size: the three smallest (by length, then
// diameter, whatever order they come in), then "…" for more.
class GivenSizeList
{
public:
    // A size already in the list is not added again.
    void add(const Size &length, const Size &diameter);
    bool isEmpty() const { return m_sizes.isEmpty(); }
    // givenSizeText of each, joined by "；".
    QString text() const;

private:
    struct Given
    {
        Size length;
        Size diameter;
    };
    static constexpr int shown = 3;
    QList<Given> m_sizes; // in order, at most `shown`
    bool m_more = false;
};

// The value in another unit; the same value when the units are the same,
// so a size never changes by a conversion it does not need.
double convertSize(double value, SizeUnit from, SizeUnit to);
inline double sizeIn(const Size &size, SizeUnit to)
{
    return convertSize(size.value, size.unit, to);
}

// A metric size read as a US scaler reads it: the length in whole feet,
// rounded down (the trim allowance stays on the log), and a diameter or
// girth in whole inches, to the nearest inch with a half inch going down.
// 0 for a size below one unit. A value within binary noise of a whole
// unit counts as on it (4.8768 m is 16 ft).
int wholeFeet(double metres);
int nearestInches(double centimetres);

} // namespace tesvane::rules
