#include "StatsFixture.h"

#include "data/Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tesvane::test {

namespace {

struct Line
{
    const char *species;
    int pieces;
    double volume;
    QVariant value;
};

struct Order
{
    const char *kind;
    const char *number;
    QString customer;
    const char *date;
    const char *handler;
    QList<Line> lines;
};

} // namespace

QString fillStatsFixture(QSqlDatabase db)
{
    const QString wang = QStringLiteral("王老板");
    const QList<Order> orders = {
        {"原木订单", "YM1", wang, "2026-11-01", "张三", {{"樟子松", 3, 0.4806, 576.72}, {"落叶松", 2, 0.226, 203.4}}},
        {"锯材订单", "JC2", quotedCustomer, "2026-11-30", "李四", {{"红松", 10, 1.2, 1800}, {"红松", 5, 0.3333, QVariant()}}},
        {"原木订单", "YM3", wang, "2026-10-31", "张三", {{"樟子松", 7, 0.7, 700}}},
        {"原木订单", "YM4", wang, "2026-12-01", "张三", {{"樟子松", 1, 0.1, 100}}},
        {"原木订单", "YM5", QStringLiteral("张老板"), "2026-11-15", "张三", {{"樟子松", 4, 0.4, 480.55}, {"樟子松", 1, 0.0001, 0.01}}},
    };
    QSqlQuery header(db);
    QSqlQuery line(db);
    QString error;
    if (!data::prepare(header, QStringLiteral(
            "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], [材种], "
            "[根数], [材积], [价值]) VALUES (:kind, :number, :customer, :date, :handler, :species, 0, 0, 0)"), &error)
        || !data::prepare(line, QStringLiteral(
            "INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [根], [材积], [单价], [价值]) "
            "VALUES (:number, :species, 4, 20, :pieces, :volume, 1000, :value)"), &error))
        return error;
    for (const Order &order : orders) {
        header.bindValue(":kind", QString::fromUtf8(order.kind));
        header.bindValue(":number", QString::fromUtf8(order.number));
        header.bindValue(":customer", order.customer);
        header.bindValue(":date", QString::fromUtf8(order.date));
        header.bindValue(":handler", QString::fromUtf8(order.handler));
        // The header's species: the first line's, so YM1's second line differs.
        header.bindValue(":species", QString::fromUtf8(order.lines.first().species));
        if (!data::exec(header, &error))
            return error;
        for (const Line &l : order.lines) {
            line.bindValue(":number", QString::fromUtf8(order.number));
            line.bindValue(":species", QString::fromUtf8(l.species));
            line.bindValue(":pieces", l.pieces);
            line.bindValue(":volume", l.volume);
            line.bindValue(":value", l.value.isNull() ? QVariant(QMetaType(QMetaType::Double)) : l.value);
            if (!data::exec(line, &error))
                return error;
        }
    }
    QSqlQuery system(db);
    if (!data::prepare(system, QStringLiteral("UPDATE [系统表] SET [单位名称] = :name, [单位地址] = :address, "
                                              "[联系电话] = :phone WHERE [编号] = 1"), &error))
        return error;
    system.bindValue(":name", QStringLiteral("林海木业"));
    system.bindValue(":address", QStringLiteral("林海路1号"));
    system.bindValue(":phone", QStringLiteral("0451-1234567"));
    if (!data::exec(system, &error))
        return error;
    return {};
}

} // namespace tesvane::test
