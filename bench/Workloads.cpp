#include "Workloads.h"

namespace tesvane::bench {

const QList<Workload> &workloads()
{
    static const QList<Workload> table = {
        {"list-open", listOpen},
        {"list-all", listAll},
        {"search", search},
        {"open-order", openOrder},
        {"save-order", saveOrder},
        {"delete-order", deleteOrder},
        {"price-lookup", priceLookup},
        {"sheet-1000", sheet1000},
        {"sheet-growth", sheetGrowth},
        {"stats-year", statsYear},
        {"stats-all", statsAll},
        {"rules", logRules},
        {"import-20000", importRows},
        {"import-preview", importPreview},
        {"import-open", importOpen},
        {"compare-1000", compare1000},
        {"two-writers", twoWriters},
        {"receiving-5000", receiving5000},
        {"yard-lines", yardLines},
    };
    return table;
}

} // namespace tesvane::bench
