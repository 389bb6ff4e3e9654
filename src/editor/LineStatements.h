#pragma once

#include <QString>

// Statements of the editor's line set and order header. Outside text and
// numbers always go in as bound parameters.
namespace tesvane::editor::statements {

// The lines of one order, in the order they were written.
inline const QString selectLines = QStringLiteral(
    "SELECT [ID], [材种], [订单编号], [长], [高], [径], [根], [材积], [单价], [价值] "
    "FROM [详单表] WHERE [订单编号] = :number ORDER BY [ID]");

// With each ID, what the line adds to the footer sums: one pass gives the
// rows and the sums of a stored order.
inline const QString selectLineIdsAndSummedColumns = QStringLiteral(
    "SELECT [ID], [根], [材积], [价值] FROM [详单表] WHERE [订单编号] = :number ORDER BY [ID]");

// A page of an order's lines: those with IDs from :first to :last. IDs
// only grow, so no other line of the order falls between a page's first
// and last ID; one range read is much cheaper than a list of the IDs.
inline const QString selectLinePage = QStringLiteral(
    "SELECT [ID], [材种], [订单编号], [长], [高], [径], [根], [材积], [单价], [价值] "
    "FROM [详单表] WHERE [订单编号] = :number AND [ID] BETWEEN :first AND :last ORDER BY [ID]");

// RETURNING gives the new ID on SQLite and PostgreSQL alike.
inline const QString insertLine = QStringLiteral(
    "INSERT INTO [详单表] ([订单编号], [长], [径], [高], [根], [材积], [价值], [单价], [材种]) "
    "VALUES (:number, :len, :dia, :height, :pieces, :volume, :value, :price, :species) "
    "RETURNING [ID]");

// A change of a log line leaves 高 as it is.
inline const QString updateLogLine = QStringLiteral(
    "UPDATE [详单表] SET [长] = :len, [径] = :dia, [根] = :pieces, [材积] = :volume, "
    "[价值] = :value, [单价] = :price, [材种] = :species WHERE [ID] = :id");
inline const QString updateSawnLine = QStringLiteral(
    "UPDATE [详单表] SET [长] = :len, [径] = :dia, [高] = :height, [根] = :pieces, "
    "[材积] = :volume, [价值] = :value, [单价] = :price, [材种] = :species WHERE [ID] = :id");

inline const QString deleteLine = QStringLiteral("DELETE FROM [详单表] WHERE [ID] = :id");

inline const QString insertHeader = QStringLiteral(
    "INSERT INTO [码单表] ([根数], [材种], [材积], [价值], [订单类型], [检尺码单号], [检尺日期], "
    "[经手人], [客户名称]) VALUES (:pieces, :species, :volume, :value, :kind, :number, :date, "
    ":handler, :customer)");

// A row when any header or line carries the number.
inline const QString numberInUse = QStringLiteral(
    "SELECT 1 FROM [码单表] WHERE [检尺码单号] = :header "
    "UNION ALL SELECT 1 FROM [详单表] WHERE [订单编号] = :line LIMIT 1");

// The rewrite of a stored header; 订单类型 is never touched.
inline const QString rewriteHeader = QStringLiteral(
    "UPDATE [码单表] SET [检尺日期] = :date, [客户名称] = :customer, [经手人] = :handler, "
    "[检尺码单号] = :number, [材种] = :species, [价值] = :value, [材积] = :volume, "
    "[根数] = :pieces WHERE [检尺码单号] = :key");

} // namespace tesvane::editor::statements
