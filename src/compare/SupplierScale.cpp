#include "SupplierScale.h"

#include "rules/scales/Scale.h"

namespace tesvane::compare {

const rules::scales::Scale *supplierScaleOf(const QString &supplierScale)
{
    return rules::scales::findSupplierScale(supplierScale);
}

} // namespace tesvane::compare
