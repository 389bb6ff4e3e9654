#include "TallySheet.h"

#include "data/Names.h"

#include <QHash>

namespace tesvane::report {

namespace names = data::names;

QVariant lineField(const SheetLine &line, const QString &field)
{
    if (field == names::lineSpecies)
        return line.species;
    if (field == names::length)
        return line.length;
    if (field == names::diameter)
        return line.diameter;
    if (field == names::height)
        return line.height;
    if (field == names::pieces)
        return line.pieces;
    if (field == names::volume)
        return line.volume;
    if (field == names::unitPrice)
        return line.unitPrice;
    if (field == names::value)
        return line.value;
    return {};
}

bool prt1GetValue(const TallySheet &sheet, const QString &varName, QString &value)
{
    static const QHash<QString, QString> fixedTexts = {
        {QStringLiteral("规格"), QStringLiteral("规    格")},
        {QStringLiteral("数量"), QStringLiteral("数    量")},
        {QStringLiteral("金额"), QStringLiteral("金    额（元）")},
        {QStringLiteral("价值"), QStringLiteral("价值")},
        {QStringLiteral("签字"), QStringLiteral("签字确认：")},
        {QStringLiteral("第"), QStringLiteral("第")},
        {QStringLiteral("页共"), QStringLiteral("页  共")},
        {QStringLiteral("页"), QStringLiteral("页")},
    };
    if (const auto it = fixedTexts.constFind(varName); it != fixedTexts.constEnd()) {
        value = *it;
        return true;
    }
    const QHash<QString, const QString *> sheetTexts = {
        {QStringLiteral("标题"), &sheet.title},
        {QStringLiteral("订单编号"), &sheet.orderNumber},
        {QStringLiteral("客户"), &sheet.customer},
        {QStringLiteral("客户名称"), &sheet.customer},
        {QStringLiteral("总根数"), &sheet.totalPieces},
        {QStringLiteral("总材积"), &sheet.totalVolume},
        {QStringLiteral("总价值"), &sheet.totalValue},
        {QStringLiteral("单位"), &sheet.company},
    };
    if (const auto it = sheetTexts.constFind(varName); it != sheetTexts.constEnd()) {
        value = **it;
        return true;
    }
    return false;
}

ReportData reportData(const TallySheet &sheet)
{
    ReportData data;
    data.rowCount = int(sheet.lines.size());
    data.field = [&sheet](int row, const QString &field) {
        return lineField(sheet.lines.at(row), field);
    };
    data.variable = [&sheet](const QString &name, QString *value) {
        return prt1GetValue(sheet, name, *value);
    };
    return data;
}

} // namespace tesvane::report
