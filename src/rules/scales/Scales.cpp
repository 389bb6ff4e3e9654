#include "Scale.h"

#include "BreretonScale.h"
#include "DoyleScale.h"
#include "GbScale.h"
#include "HoppusFootScale.h"
#include "HoppusScale.h"
#include "JasScale.h"
#include "JasUsScale.h"

namespace tesvane::rules::scales {

const QList<const Scale *> &allScales()
{
    static const GbScale gb;
    static const JasScale jas;
    static const JasUsScale jasUs;
    static const BreretonScale brereton;
    static const HoppusScale hoppus;
    static const HoppusFootScale hoppusFoot;
    static const DoyleScale doyle;
    static const QList<const Scale *> scales{&gb, &jas, &jasUs, &brereton, &hoppus, &hoppusFoot, &doyle};
    return scales;
}

const Scale *findScale(const QString &name)
{
    for (const Scale *scale : allScales())
        if (scale->info().name == name)
            return scale;
    return nullptr;
}

} // namespace tesvane::rules::scales
