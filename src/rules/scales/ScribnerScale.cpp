#include "ScribnerScale.h"

#include "ScaleSupport.h"

#include <algorithm>
#include <array>

namespace tesvane::rules::scales {

namespace {

// Data of the US Forest Service's National Volume Estimator Library,
// subroutine SCRIB (scrib.f, last modified 30 October 2003), which generates
// the Scribner Decimal C table of the National Log Scaling Handbook: factors
// and exception cells transcribed as published there (exceptions coded
// LLDDDs, s = 1 adds ten board feet, s = 0 takes ten away). The factor
// volumes were checked to give the same cells in exact decimal arithmetic
// as in the library's single precision for every length 1–40 ft and
// diameter 1–120 in.
// Factor per small-end diameter class 1 to 120 inches, in thousandths of a
// board foot per foot of length.
constexpr std::array<int, 120> factorMilli{{
    /*   1 */      0,    143,    390,    676,   1070,   1160,   1400,   1501,   2084,   3126,
    /*  11 */   3749,   4900,   6043,   7140,   8880,  10000,  11528,  13290,  14990,  17499,
    /*  21 */  18990,  20880,  23510,  25218,  28677,  31249,  34220,  36376,  38040,  41060,
    /*  31 */  44376,  45975,  48990,  50000,  54688,  57660,  64319,  66730,  70000,  75240,
    /*  41 */  79480,  83910,  87190,  92501,  94990,  99075, 103501, 107970, 112292, 116990,
    /*  51 */ 121650, 126525, 131510, 136510, 141610, 146912, 152210, 157710, 163288, 168990,
    /*  61 */ 174850, 180749, 186623, 193170, 199120, 205685, 211810, 218501, 225685, 232499,
    /*  71 */ 239317, 246615, 254040, 261525, 269040, 276630, 284260, 292501, 300655, 308970,
    /*  81 */ 317360, 325790, 334217, 343290, 350785, 359120, 368380, 376610, 385135, 393380,
    /*  91 */ 402499, 410834, 419166, 428380, 437499, 446565, 455010, 464150, 473430, 482490,
    /* 101 */ 491700, 501700, 511700, 521700, 531700, 541700, 552499, 562501, 573350, 583350,
    /* 111 */ 594150, 604170, 615010, 625890, 636660, 648380, 660000, 671700, 683330, 695011,
}};
// Diameters 6 to 11 inches have their own factors for logs of 16 to 31 and
// of 32 to 40 feet.
constexpr std::array<int, 6> factorMilli16to31{{1249, 1608, 1854, 2410, 3542, 4167}};
constexpr std::array<int, 6> factorMilli32to40{{1570, 1800, 2200, 2900, 3815, 4499}};

// Cells where the published table differs by one (ten board feet) from the
// factor volume: length (ft), diameter (in), correction.
struct Exception
{
    int feet;
    int inches;
    int correction;
};
constexpr std::array<Exception, 148> exceptions{{
    {4, 42, -1}, {4, 46, -1}, {4, 51, -1}, {4, 52, -1}, {4, 53, -1}, {4, 54, -1},
    {4, 55, -1}, {4, 60, -1}, {4, 63, -1}, {4, 65, -1}, {4, 72, -1}, {4, 73, -1},
    {4, 74, -1}, {4, 75, -1}, {4, 76, -1}, {4, 80, -1}, {4, 86, -1}, {4, 88, -1},
    {4, 93, -1}, {4, 96, -1}, {4, 98, -1}, {4, 101, -1}, {4, 102, -1}, {4, 103, -1},
    {4, 104, -1}, {4, 105, -1}, {4, 106, -1}, {4, 111, -1}, {4, 112, -1}, {4, 115, -1},
    {4, 118, -1}, {5, 10, -1}, {5, 19, +1}, {5, 21, +1}, {5, 41, -1}, {5, 43, -1},
    {5, 46, -1}, {5, 59, -1}, {5, 64, -1}, {5, 65, -1}, {5, 74, -1}, {5, 75, -1},
    {5, 81, -1}, {5, 84, -1}, {5, 86, -1}, {5, 89, -1}, {5, 90, -1}, {5, 93, -1},
    {5, 95, -1}, {5, 97, -1}, {5, 99, -1}, {5, 109, -1}, {5, 110, -1}, {5, 113, -1},
    {5, 119, -1}, {5, 120, -1}, {6, 20, +1}, {6, 21, +1}, {6, 82, +1}, {6, 92, -1},
    {6, 108, -1}, {6, 112, -1}, {6, 114, -1}, {7, 9, +1}, {7, 11, -1}, {7, 61, +1},
    {7, 71, -1}, {7, 79, +1}, {8, 24, +1}, {8, 29, +1}, {8, 38, +1}, {8, 64, -1},
    {8, 66, -1}, {8, 67, +1}, {8, 69, -1}, {8, 71, +1}, {8, 77, +1}, {8, 79, -1},
    {8, 83, +1}, {9, 29, +1}, {9, 43, +1}, {9, 51, +1}, {9, 61, +1}, {9, 74, +1},
    {10, 9, +1}, {10, 23, -1}, {10, 71, +1}, {10, 74, -1}, {10, 77, +1}, {10, 83, +1},
    {10, 96, -1}, {10, 107, +1}, {11, 9, +1}, {11, 25, -1}, {11, 58, +1}, {11, 61, +1},
    {11, 64, +1}, {11, 73, +1}, {12, 10, -1}, {13, 6, -1}, {13, 47, -1}, {13, 52, +1},
    {13, 61, +1}, {13, 66, +1}, {13, 69, +1}, {13, 77, -1}, {13, 99, -1}, {14, 6, -1},
    {14, 44, -1}, {14, 80, -1}, {15, 6, -1}, {15, 28, -1}, {15, 45, +1}, {15, 51, +1},
    {15, 61, +1}, {15, 74, +1}, {15, 80, +1}, {17, 46, +1}, {17, 61, +1}, {17, 64, +1},
    {17, 75, +1}, {17, 80, +1}, {18, 44, -1}, {18, 70, +1}, {18, 71, -1}, {18, 77, -1},
    {18, 81, +1}, {18, 83, -1}, {18, 91, +1}, {18, 93, +1}, {18, 95, +1}, {18, 98, +1},
    {18, 100, +1}, {18, 107, +1}, {18, 111, +1}, {19, 8, -1}, {19, 9, -1}, {19, 13, +1},
    {20, 8, -1}, {20, 9, -1}, {20, 62, +1}, {20, 64, +1}, {20, 66, +1}, {20, 67, -1},
    {20, 69, +1}, {20, 71, -1}, {20, 77, -1}, {20, 79, +1},
}};

int factorFor(int feet, int inches)
{
    if (inches >= 6 && inches <= 11) {
        if (feet >= 16 && feet <= 31)
            return factorMilli16to31[inches - 6];
        if (feet >= 32)
            return factorMilli32to40[inches - 6];
    }
    return factorMilli[inches - 1];
}

constexpr bool cellBefore(const Exception &a, const Exception &b)
{
    return a.feet != b.feet ? a.feet < b.feet : a.inches < b.inches;
}
// Kept in length, then diameter order, so that a cell is found by halving.
static_assert(std::is_sorted(exceptions.begin(), exceptions.end(), cellBefore));

int correctionFor(int feet, int inches)
{
    const Exception cell{feet, inches, 0};
    const auto found = std::lower_bound(exceptions.begin(), exceptions.end(), cell, cellBefore);
    if (found != exceptions.end() && found->feet == feet && found->inches == inches)
        return found->correction;
    return 0;
}

} // namespace

const ScaleInfo &ScribnerScale::info() const
{
    static const ScaleInfo info{QStringLiteral("scribner"), QStringLiteral("斯克里布纳"), SizeUnit::Foot,
                                SizeUnit::Inch, QStringLiteral("小头直径"),
                                VolumeUnit::TenBoardFeet, Across::Diameter};
    return info;
}

ScaleVolume ScribnerScale::pieceVolume(double length, double diameter) const
{
    QString error;
    const auto log = detail::usLog(length, diameter, QStringLiteral("斯克里布纳"), 1, &error);
    if (!log)
        return detail::refused(error);
    const qint64 inches = log->inches;
    const qint64 feet = log->feet;
    if (inches > 120)
        return detail::refused(QStringLiteral("斯克里布纳材积表的径级为 1 至 120 英寸。"));
    if (feet > 40)
        return detail::refused(QStringLiteral("斯克里布纳规则的原木长度不超过 40 英尺，更长的应分段检尺。"));
    const int f = int(feet);
    const int i = int(inches);
    // L × factor board feet, in tens, halves up; then the table's own cells.
    const qint64 tens = (qint64(f) * factorFor(f, i) + 5000) / 10000 + correctionFor(f, i);
    return detail::published(tens, 0);
}

} // namespace tesvane::rules::scales
