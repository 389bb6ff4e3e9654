#include "ReceivingFixture.h"
#include "TestSupport.h"

#include "data/CheckTable.h"
#include "data/PackingRowTable.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace tesvane::test {

namespace {

struct Line
{
    QString order;
    QVariant bundle;
    double length;
    double diameter;
    int pieces;
};

} // namespace

QString fillReceivingFixture(QSqlDatabase db)
{
    QSqlQuery header(db);
    QSqlQuery line(db);
    QString error;
    if (!data::prepare(header, QStringLiteral(
            "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], [材种], "
            "[根数], [材积], [价值]) VALUES (:kind, :number, 'Pacific Timber', '2026-12-01', '张三', "
            "'辐射松', 0, 0, 0)"), &error)
        || !data::prepare(line, QStringLiteral(
            "INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [根], [材积], [单价], [价值], [捆号]) "
            "VALUES (:number, '辐射松', :length, :diameter, :pieces, 0, 0, 0, :bundle)"), &error))
        return error;
    for (const auto &[kind, number] : {std::pair{QStringLiteral("原木订单"), packingOrder},
                                       std::pair{QStringLiteral("原木订单"), firstTally},
                                       std::pair{QStringLiteral("原木订单"), secondTally},
                                       std::pair{QStringLiteral("锯材订单"), sawnTally}}) {
        header.bindValue(":kind", kind);
        header.bindValue(":number", number);
        if (!data::exec(header, &error))
            return error;
    }

    data::PackingRowTable packing(db);
    if (!packing.insertImport({packingOrder, QStringLiteral("packing.csv"), 6, 0}, &error))
        return error;
    const auto packingRow = [](int number, const char *bundle, double length, int diameter,
                               qint64 pieces, const QVariant &declared) {
        data::PackingRow row;
        row.orderNumber = packingOrder;
        row.rowNumber = number;
        row.bundle = QString::fromUtf8(bundle);
        row.species = QStringLiteral("辐射松");
        row.length = length;
        row.diameter = diameter;
        row.pieces = pieces;
        row.declared = declared;
        row.supplierScale = QStringLiteral("JAS");
        return row;
    };
    const data::PackingRow rows[] = {
        packingRow(2, "B1", 3.9, 20, 7, 1.092),
        packingRow(3, "B1", 3.9, 20, 5, QVariant()),
        packingRow(4, "B2", 5.9, 30, 8, 4.248),
        packingRow(5, "B3", 3.9, 24, 5, 1.125),
        packingRow(6, "B4", 3.9, 16, 4, 0.4),
    };
    for (const data::PackingRow &row : rows) {
        if (!packing.insert(row, &error))
            return error;
    }

    const QVariant noBundle(QMetaType(QMetaType::QString));
    const Line lines[] = {
        {firstTally, "B1", 3.9, 20, 12}, {firstTally, "B2", 5.9, 30, 4},
        {firstTally, "B3", 3.9, 22, 5},  {firstTally, "B5", 3.9, 30, 3},
        {firstTally, "B2", 5.9, 30, 2},  {secondTally, noBundle, 3.9, 40, 2},
    };
    for (const Line &l : lines) {
        line.bindValue(":number", l.order);
        line.bindValue(":length", l.length);
        line.bindValue(":diameter", l.diameter);
        line.bindValue(":pieces", l.pieces);
        line.bindValue(":bundle", l.bundle);
        if (!data::exec(line, &error))
            return error;
    }
    if (!(error = data::CheckTable(db).setChecked(firstTally, packingOrder)).isEmpty()
        || !(error = data::CheckTable(db).setChecked(secondTally, packingOrder)).isEmpty())
        return error;

    return setCompanyName(db, QStringLiteral("林海木业"));
}

} // namespace tesvane::test
