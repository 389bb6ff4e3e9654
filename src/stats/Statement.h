#pragma once

#include "StatsQuery.h"
#include "report/BandedReport.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class QPagedPaintDevice;

namespace tesvane::stats {

// A customer statement (对账单): the company from the system record, the
// customer, the period, every order of the customer in the period in date
// then number order, and the totals.
struct Statement
{
    QString company; // 单位名称
    QString address; // 单位地址
    QString phone;   // 联系电话
    QString customer;
    QDate from; // null: from the first order on
    QDate to;   // null: up to the last order
    QList<OrderRow> orders;
    Figures total;

    QString periodText() const;
};

// Reads the statement of one customer (exact 客户名称) for a date range.
// False and the engine's message in *error when a query fails; a customer
// without orders in the range gives a statement without orders.
bool loadStatement(const QSqlDatabase &db, const QString &customer, const QDate &from,
                   const QDate &to, Statement *statement, QString *error);

// The banded template of the statement: A4 portrait, company header,
// customer and period, one ruled row per order, the totals, and
// "第 N 页 共 M 页" at the foot of every page.
const report::ReportTemplate &statementTemplate();

// The statement's rows and names as the report renderer asks for them;
// the statement must outlive the returned data.
report::ReportData statementData(const Statement &statement);

// Paints the statement onto a printer set up with preparePrinter.
bool printStatement(QPagedPaintDevice *printer, const Statement &statement,
                    const QDateTime &preparedAt = QDateTime::currentDateTime());

// Writes the statement as a PDF file; the file appears only when written
// completely. False and a message in *error otherwise.
bool writeStatementPdf(const Statement &statement, const QString &path, QString *error,
                       const QDateTime &preparedAt = QDateTime::currentDateTime());

} // namespace tesvane::stats
