#pragma once

#include <QString>

// Table and column names of the order database, and the text values with a
// fixed meaning. Statements name them in [brackets] (see Sql.h).
namespace tesvane::data::names {

inline const QString orderTable = QStringLiteral("码单表");
inline const QString lineTable = QStringLiteral("详单表");
inline const QString priceTable = QStringLiteral("单价表");
inline const QString systemTable = QStringLiteral("系统表");

// 码单表: order headers
inline const QString orderSerial = QStringLiteral("序号");
inline const QString orderKind = QStringLiteral("订单类型");
inline const QString orderNumber = QStringLiteral("检尺码单号");
inline const QString customer = QStringLiteral("客户名称");
inline const QString orderDate = QStringLiteral("检尺日期");
inline const QString handler = QStringLiteral("经手人");
inline const QString species = QStringLiteral("材种");
inline const QString totalPieces = QStringLiteral("根数");
inline const QString totalVolume = QStringLiteral("材积");
inline const QString totalValue = QStringLiteral("价值");

// 详单表: tally lines
inline const QString lineId = QStringLiteral("ID");
inline const QString lineSpecies = QStringLiteral("材种");
inline const QString lineOrderNumber = QStringLiteral("订单编号");
inline const QString length = QStringLiteral("长");
inline const QString height = QStringLiteral("高");
inline const QString diameter = QStringLiteral("径");
inline const QString pieces = QStringLiteral("根");
inline const QString volume = QStringLiteral("材积");
inline const QString unitPrice = QStringLiteral("单价");
inline const QString value = QStringLiteral("价值");
// The bundle (捆号) a line was measured in; null for a line typed without one
inline const QString lineBundle = QStringLiteral("捆号");

// 来货核对表: a tally order (订单编号) that checks the packing list kept
// with an imported order (来货订单编号); several tallies may check one list
inline const QString checkTable = QStringLiteral("来货核对表");
inline const QString checkTallyOrder = QStringLiteral("订单编号");
inline const QString checkedPackingOrder = QStringLiteral("来货订单编号");

// 场地手机表: the phones paired with the yard server. Only a hash of a
// phone's token is kept (令牌摘要, hex SHA-256); times are ISO texts (UTC).
inline const QString deviceTable = QStringLiteral("场地手机表");
inline const QString deviceId = QStringLiteral("编号");
inline const QString deviceName = QStringLiteral("名称");
inline const QString deviceTokenHash = QStringLiteral("令牌摘要");
inline const QString devicePairedAt = QStringLiteral("配对时间");
inline const QString deviceLastSeen = QStringLiteral("最后联系");
inline const QString deviceLinesSent = QStringLiteral("发送行数");
inline const QString deviceRevoked = QStringLiteral("已撤销"); // 1 once revoked
// 手机码单表: a tally started on a phone (its own id) and the order it made
inline const QString phoneTallyTable = QStringLiteral("手机码单表");
inline const QString phoneTallyId = QStringLiteral("手机码单号");
inline const QString phoneTallyOrder = QStringLiteral("订单编号");
// 手机详单表: a line sent from a phone (its own id, per order) and the
// 详单表 line it made; a null 详单ID is a line deleted since
inline const QString phoneLineTable = QStringLiteral("手机详单表");
inline const QString phoneLineOrder = QStringLiteral("订单编号");
inline const QString phoneLineId = QStringLiteral("手机行号");
inline const QString phoneLineStored = QStringLiteral("详单ID");
// 手机变更表: one row counting the writes from phones, so a window sees new
// phone lines by reading one number
inline const QString phoneChangeTable = QStringLiteral("手机变更表");
inline const QString phoneChangeCount = QStringLiteral("次数");

// 来货码单表: the rows of a supplier's packing list an order was imported
// from, kept beside its tally lines (订单编号 as in 详单表)
inline const QString packingTable = QStringLiteral("来货码单表");
inline const QString packingRowNumber = QStringLiteral("行号");
inline const QString packingBundle = QStringLiteral("捆号");
inline const QString packingSpecies = QStringLiteral("材种");
inline const QString packingLength = QStringLiteral("长");
inline const QString packingDiameter = QStringLiteral("径");
inline const QString packingPieces = QStringLiteral("根");
inline const QString declaredVolume = QStringLiteral("来货材积");
inline const QString supplierScale = QStringLiteral("来货检尺法");
// 来货码单导入表: one row per imported order, the file and the rows the
// user chose to leave out
inline const QString packingImportTable = QStringLiteral("来货码单导入表");
inline const QString packingFile = QStringLiteral("文件");
inline const QString packingRowCount = QStringLiteral("行数");
inline const QString packingLeftOut = QStringLiteral("略去行数");

// 单价表: common unit prices
inline const QString priceKind = QStringLiteral("类型");
inline const QString priceLength = QStringLiteral("长（M）");
inline const QString priceWidth = QStringLiteral("宽、径（CM）");
inline const QString priceHeight = QStringLiteral("高（CM）");
inline const QString price = QStringLiteral("单价");

// 系统表: the system record is the row whose 编号 is 1
inline const QString systemId = QStringLiteral("编号");
inline const QString companyName = QStringLiteral("单位名称");
inline const QString companyAddress = QStringLiteral("单位地址");
inline const QString contactPerson = QStringLiteral("联系人");
inline const QString contactPhone = QStringLiteral("联系电话");
inline const QString reportTitle = QStringLiteral("报表标题");
inline const QString smartPriceFlag = QStringLiteral("启用单价模式");

// 订单汇总: per order and line species (a missing species as ''), the sums
// of its lines, kept by the database itself in the transaction of every
// line written (see OrderSummaries.h). Volumes and values in
// ten-thousandths; lines the sums cannot take exactly (see ExactSumTerms)
// are only counted.
inline const QString summaryTable = QStringLiteral("订单汇总");
inline const QString summaryOrderNumber = QStringLiteral("订单编号");
inline const QString summarySpecies = QStringLiteral("材种");
inline const QString summaryLines = QStringLiteral("行数");
inline const QString summaryPieces = QStringLiteral("根");
inline const QString summaryVolumeUnits = QStringLiteral("材积万分数");
inline const QString summaryValueUnits = QStringLiteral("价值万分数");
inline const QString summaryOddLines = QStringLiteral("另算行数");

// The layout version of a server database: one row, one column. (An SQLite
// file keeps it in its header, PRAGMA user_version.)
inline const QString versionTable = QStringLiteral("数据库版本");
inline const QString version = QStringLiteral("版本");

// Values with a fixed meaning
inline const QString logOrder = QStringLiteral("原木订单");
inline const QString sawnOrder = QStringLiteral("锯材订单");
inline const QString logPriceKind = QStringLiteral("原木");
inline const QString sawnPriceKind = QStringLiteral("锯材");
inline const QString flagOn = QStringLiteral("真");
inline const QString flagOff = QStringLiteral("假");

// The stored date text of an order (yyyy-MM-dd).
inline const QString dateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace tesvane::data::names
