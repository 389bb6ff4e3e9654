#include "OrderCommands.h"

#include "OrderDeletion.h"
#include "OrderListModel.h"
#include "TForm1.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "editor/OrderNumber.h"
#include "editor/window/TForm3.h"
#include "compare/window/ScaleCompareWindow.h"
#include "receiving/window/ReceivingWindow.h"
#include "ui/Messages.h"

#include <QAction>

#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

namespace tesvane::app {

OrderCommands::OrderCommands(TForm1 *mainWindow, editor::TForm3 *editor, QObject *parent)
    : QObject(parent), m_main(mainWindow), m_editor(editor)
{
    connect(m_main->btn_xym, &QPushButton::clicked, this, &OrderCommands::btn_xymClick);
    connect(m_main->btn_xjc, &QPushButton::clicked, this, &OrderCommands::btn_xjcClick);
    connect(m_main->btn_sc, &QPushButton::clicked, this, &OrderCommands::btn_scClick);
    connect(m_main, &TForm1::dbg1DblClick, this, &OrderCommands::dbg1DblClick);
    connect(m_main, &TForm1::orderOpenRequested, this, &OrderCommands::openOrder);
    connect(m_main->pmnCompare, &QAction::triggered, this, &OrderCommands::compareCurrentOrder);
    connect(m_main->pmnReceiving, &QAction::triggered, this, &OrderCommands::checkCurrentOrder);
    connect(m_main->pmnCheckList, &QAction::triggered, this,
            &OrderCommands::chooseListOfCurrentOrder);
    // What the editor stores shows in the main list at once.
    connect(m_editor, &editor::TForm3::orderSaved, m_main, &TForm1::btn_qbClick);
    connect(m_editor, &editor::TForm3::headerRewritten, m_main, &TForm1::refreshListKeepingRow);
}

QString OrderCommands::deleteQuestion(const QString &orderNumber)
{
    return QStringLiteral("确定要删除单号为  [") + orderNumber + QStringLiteral("]  的所有记录吗?");
}

int OrderCommands::currentRow() const
{
    if (m_main->listModel()->rowCount() == 0)
        return -1;
    const QModelIndex current = m_main->dbg1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void OrderCommands::btn_xymClick()
{
    m_editor->setupNewLogOrder(editor::makeOrderNumber(editor::logOrderPrefix), QDateTime::currentDateTime());
    m_editor->exec();
}

void OrderCommands::btn_xjcClick()
{
    m_editor->setupNewSawnOrder(editor::makeOrderNumber(editor::sawnOrderPrefix), QDateTime::currentDateTime());
    m_editor->exec();
}

void OrderCommands::dbg1DblClick()
{
    const int row = currentRow();
    if (row < 0) {
        ui::Messages::info(m_main, emptyListText);
        return;
    }
    openHeaderRecord(m_main->listModel()->record(row));
}

void OrderCommands::openOrder(const QString &orderNumber)
{
    QSqlRecord record;
    bool found = false;
    const QString error = data::OrderTable(m_main->database()).readRecord(orderNumber, &record, &found);
    if (!error.isEmpty()) {
        ui::Messages::error(m_main, error);
        return;
    }
    if (!found) {
        ui::Messages::info(m_main, QStringLiteral("订单“%1”已不存在。").arg(orderNumber));
        return;
    }
    openHeaderRecord(record);
}

void OrderCommands::openHeaderRecord(const QSqlRecord &record)
{
    namespace n = data::names;
    const QString kind = record.value(n::orderKind).toString();
    if (kind != n::logOrder && kind != n::sawnOrder) {
        // Such a header was not written by this program; opening it would
        // show whatever the editor held last.
        ui::Messages::info(m_main, QStringLiteral("无法打开该订单：订单类型“%1”既不是%2也不是%3。")
                                       .arg(kind, n::logOrder, n::sawnOrder));
        return;
    }
    const QString dateText = record.value(n::orderDate).toString();
    const QDate date = QDate::fromString(dateText, n::dateFormat);
    if (!date.isValid()) {
        ui::Messages::error(m_main,
                            QStringLiteral("“%1”不是有效的日期（应为 yyyy-mm-dd）。").arg(dateText));
        return;
    }
    const editor::HeaderBoxes header{record.value(n::orderNumber).toString(), date,
                                        record.value(n::customer).toString(),
                                        record.value(n::handler).toString(),
                                        record.value(n::species).toString()};
    if (kind == n::logOrder)
        m_editor->setupReviewLogOrder(header);
    else
        m_editor->setupReviewSawnOrder(header);
    m_editor->exec();
}

void OrderCommands::compareCurrentOrder()
{
    const int row = currentRow();
    if (row < 0) {
        ui::Messages::info(m_main, emptyListText);
        return;
    }
    compare::showScaleComparison(
        m_main, m_main->database(),
        m_main->listModel()->record(row).value(data::names::orderNumber).toString(), m_settings);
}

void OrderCommands::checkCurrentOrder()
{
    const int row = currentRow();
    if (row < 0) {
        ui::Messages::info(m_main, emptyListText);
        return;
    }
    receiving::showReceivingCheck(
        m_main, m_main->database(),
        m_main->listModel()->record(row).value(data::names::orderNumber).toString(), m_settings);
}

void OrderCommands::chooseListOfCurrentOrder()
{
    const int row = currentRow();
    if (row < 0) {
        ui::Messages::info(m_main, emptyListText);
        return;
    }
    receiving::chooseCheckedList(
        m_main, m_main->database(),
        m_main->listModel()->record(row).value(data::names::orderNumber).toString());
}

void OrderCommands::btn_scClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString number =
        m_main->listModel()->record(row).value(data::names::orderNumber).toString();
    if (!ui::Messages::question(m_main, deleteQuestion(number)))
        return;
    const QString error = deleteOrder(m_main->database(), number);
    if (!error.isEmpty()) {
        ui::Messages::error(m_main, error);
        return;
    }
    m_main->btn_qbClick();
    ui::Messages::info(m_main, deletedText);
}

} // namespace tesvane::app
