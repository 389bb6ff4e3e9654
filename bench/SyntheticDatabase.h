#pragma once

#include <QString>

namespace tesvane::bench {

// What the generated database holds that the workloads ask for.
struct SyntheticDatabase
{
    QString path;
    int orders = 0;
    qint64 lines = 0;
    QString commonCustomer;    // about 1 % of the orders
    int commonCustomerOrders = 0;
    QString order1000;         // a log order of 1,000 lines
    QString order500;          // a log order of 500 lines
    int priceEntries = 0;
    // A sawn-timber price entry in the middle of the table.
    QString priceLength = QStringLiteral("4");
    QString priceWidth = QStringLiteral("20");
    QString priceHeight = QStringLiteral("5");
};

// Creates the database at path through the program's own schema code, then
// fills it with `orders` orders of 1 to 99 lines (about 50 on average) over
// five years, log and sawn timber, realistic sizes and prices, a price table
// of about 3,000 entries and a few customers with about 1 % of the orders
// each. Empty text on success, else the message.
QString generateDatabase(const QString &path, int orders, SyntheticDatabase *facts);

} // namespace tesvane::bench
