// The editor's printing and exports: 打印 and the grid's popup items
// 导出XLS, 打印表格 and 导出PDF.
#include "TForm3.h"

#include "LineColumns.h"
#include "LineSetModel.h"
#include "data/Names.h"
#include "EditorSheet.h"
#include "report/GridPrint.h"
#include "report/LinesXlsx.h"
#include "report/window/SheetPreview.h"
#include "report/TallySheetPrint.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QTableView>

namespace tesvane::editor {

namespace {

QString footerText(const QAbstractItemModel *model, int column)
{
    if (const auto *lines = qobject_cast<const LineSetModel *>(model))
        return lines->footerText(column);
    // no lines at all
    const bool sumColumn = column == ColPieces || column == ColVolume || column == ColValue;
    return sumColumn ? QStringLiteral("0") : QString();
}

report::EditorSheetInput sheetInput(const TForm3 &form, const QAbstractItemModel *model)
{
    const std::optional<EditorMode> mode = form.mode();
    report::EditorSheetInput input;
    input.reportTitle = form.reportTitle();
    input.orderNumber = form.edt_jcdd->text();
    input.customer = form.edt_kh->text();
    input.orderKind = mode && !isLogMode(*mode) ? data::names::sawnOrder : data::names::logOrder;
    input.totalPieces = footerText(model, ColPieces);
    input.totalVolume = footerText(model, ColVolume);
    input.totalValue = footerText(model, ColValue);
    return input;
}

QStringList footerTexts(const QAbstractItemModel *model)
{
    QStringList texts;
    for (int column = 0; column < LineColumnCount; ++column)
        texts << (column == ColSpecies ? QStringLiteral("合计") : footerText(model, column));
    return texts;
}

} // namespace

void TForm3::btn_dyClick()
{
    // The sheet's rows are the stored lines; its totals are the footers,
    // which count lines not saved yet as well.
    QString error;
    const auto sheet = report::editorTallySheet(m_db, sheetInput(*this, dbg1->model()), &error);
    if (!sheet) {
        ui::Messages::error(this, error);
        return;
    }
    report::showTallySheetPreview(this, *sheet);
}

void TForm3::N2Click()
{
    const report::EditorSheetInput input = sheetInput(*this, dbg1->model());
    const QString path = report::askSaveFileName(this, QStringLiteral("导出XLS"),
                                                 input.orderNumber + QStringLiteral(".xlsx"),
                                                 QStringLiteral("Excel 表格 (*.xlsx)"),
                                                 QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!report::writeLinesXlsx(report::gridTallySheet(*dbg1->model(), input), path, &error)) {
        ui::Messages::warning(this, error);
        return;
    }
    showInfo(QStringLiteral("导出成功!"));
}

void TForm3::N3Click()
{
    const QString number = edt_jcdd->text();
    const QString path = report::askSaveFileName(this, QStringLiteral("打印表格"),
                                                 number + QStringLiteral("-表格.pdf"),
                                                 QStringLiteral("PDF 文件 (*.pdf)"),
                                                 QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const QString title = QStringLiteral("订单编号：%1    客户名称：%2    材种：%3")
                              .arg(number, edt_kh->text(), edt_cz->text());
    const report::GridContent grid = report::gridContent(*dbg1, footerTexts(dbg1->model()), title);
    QString error;
    if (!report::writeGridPdf(grid, path, &error)) {
        ui::Messages::warning(this, error);
        return;
    }
    showInfo(QStringLiteral("导出成功!"));
}

void TForm3::N4Click()
{
    QString error;
    const auto sheet = report::editorTallySheet(m_db, sheetInput(*this, dbg1->model()), &error);
    if (!sheet) {
        ui::Messages::error(this, error);
        return;
    }
    report::exportTallySheetPdf(this, *sheet);
}

} // namespace tesvane::editor
