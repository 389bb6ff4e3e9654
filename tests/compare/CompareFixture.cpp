#include "CompareFixture.h"
#include "TestSupport.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace tesvane::test {

namespace {

struct Line
{
    double length;
    double diameter;
    int pieces;
    double volume;
};

} // namespace

QString fillCompareFixture(QSqlDatabase db)
{
    QSqlQuery header(db);
    QSqlQuery line(db);
    QString error;
    if (!data::prepare(header, QStringLiteral(
            "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], [材种], "
            "[根数], [材积], [价值]) VALUES (:kind, :number, :customer, '2026-12-01', '张三', "
            "'辐射松', 0, 0, 0)"), &error)
        || !data::prepare(line, QStringLiteral(
            "INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [高], [根], [材积], [单价], [价值]) "
            "VALUES (:number, '辐射松', :length, :diameter, :height, :pieces, :volume, 0, 0)"), &error))
        return error;

    auto addHeader = [&](const QString &kind, const QString &number) {
        header.bindValue(":kind", kind);
        header.bindValue(":number", number);
        header.bindValue(":customer", QStringLiteral("王老板"));
        return data::exec(header, &error);
    };
    auto addLine = [&](const QString &number, const Line &l, const QVariant &height) {
        line.bindValue(":number", number);
        line.bindValue(":length", l.length);
        line.bindValue(":diameter", l.diameter);
        line.bindValue(":height", height);
        line.bindValue(":pieces", l.pieces);
        line.bindValue(":volume", l.volume);
        return data::exec(line, &error);
    };

    if (!addHeader(QStringLiteral("原木订单"), compareOrder))
        return error;
    const Line lines[] = {
        {4, 20, 3, 0.4524}, {6, 30, 2, 1.07}, {4, 14, 4, 0.3004}, {11.8, 16, 1, 0.2876}};
    for (const Line &l : lines) {
        if (!addLine(compareOrder, l, QVariant(QMetaType(QMetaType::Double))))
            return error;
    }
    if (!addHeader(QStringLiteral("锯材订单"), sawnCompareOrder)
        || !addLine(sawnCompareOrder, {4, 20, 10, 0.4}, 5))
        return error;

    return setCompanyName(db, QStringLiteral("林海木业"));
}

} // namespace tesvane::test
