#pragma once

#include "Scale.h"

namespace tesvane::rules::scales {

// Japanese Agricultural Standard for logs (素材の日本農林規格, MAFF notice
// 1841 of 1967 as amended in 2007), the 末口二乗法 New Zealand radiata is
// sold by.
// Measures: the shortest small-end diameter D under bark (cm) and the
// length L (m).
// Classing: D below 14 cm down to whole cm, from 14 cm down to even cm; L in
// metres and tenths, rounded down to its length class (so the 3.9 m, 5.9 m
// and 11.8 m export lengths are classes), with the traditional 3.65 m
// (12 尺) as a class of its own.
// Formula: L < 6 m: V = D²·L/10000; L ≥ 6 m: V = (D + (L′ − 4)/2)²·L/10000
// with L′ the class length rounded down to whole metres.
// Unit and rounding: m³, 3 decimals, halves up (the prefectures' published
// 丸太材積表 round so, not down).
class JasScale : public Scale
{
public:
    const ScaleInfo &info() const override;
    ScaleVolume pieceVolume(double length, double diameter) const override;

protected:
    // The taper allowance added to D for each whole metre of L′ over 4 m,
    // in millimetres: (L′ − 4)/2 cm is 5 mm per metre.
    virtual int taperMillimetresPerMetre(qint64 diameterClass) const;
    // The diameter class in whole cm from the measured value in
    // ten-thousandths of a cm.
    virtual qint64 diameterClass(qint64 tenThousandths) const;
};

} // namespace tesvane::rules::scales
