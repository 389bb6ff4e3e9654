#include "SupplierScale.h"

#include "rules/scales/Scale.h"

namespace tesvane::compare {

const rules::scales::Scale *supplierScaleOf(const QString &supplierScale)
{
    const QString text = supplierScale.trimmed();
    if (text.isEmpty())
        return nullptr;
    for (const rules::scales::Scale *scale : rules::scales::allScales()) {
        const rules::scales::ScaleInfo &info = scale->info();
        if (text.compare(info.name, Qt::CaseInsensitive) == 0 || text == info.title)
            return scale;
    }
    // The International 1/4-inch rule goes by several English spellings.
    if (text.startsWith(QStringLiteral("international"), Qt::CaseInsensitive))
        return rules::scales::findScale(QStringLiteral("intl"));
    return nullptr;
}

} // namespace tesvane::compare
