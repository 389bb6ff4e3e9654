// The editor's printing and exports: 打印 and the grid's popup items
// 导出XLS, 打印表格 and 导出PDF. What they print comes from the workflow
// (PrintPreparation); the PDFs are written by the report writers.
#include "TForm3.h"

#include "editor/PrintPreparation.h"
#include "GridContent.h"
#include "report/GridPrint.h"
#include "report/LinesXlsx.h"
#include "report/window/SheetPreview.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QTableView>

namespace tesvane::editor {

void TForm3::btn_dyClick()
{
    QString error;
    const auto sheet = storedTallySheet(*m_editing, headerBoxes(), &error);
    if (!sheet) {
        ui::Messages::error(this, error);
        return;
    }
    report::showTallySheetPreview(this, *sheet);
}

void TForm3::N2Click()
{
    const HeaderBoxes header = headerBoxes();
    const QString path = ui::askSaveFileName(this, QStringLiteral("导出XLS"),
                                             header.number + QStringLiteral(".xlsx"),
                                             QStringLiteral("Excel 表格 (*.xlsx)"),
                                             QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!report::writeLinesXlsx(gridTallySheet(*m_editing, header), path, &error)) {
        ui::Messages::warning(this, error);
        return;
    }
    showInfo(QStringLiteral("导出成功!"));
}

void TForm3::N3Click()
{
    const HeaderBoxes header = headerBoxes();
    const QString path = ui::askSaveFileName(this, QStringLiteral("打印表格"),
                                             header.number + QStringLiteral("-表格.pdf"),
                                             QStringLiteral("PDF 文件 (*.pdf)"),
                                             QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const report::GridContent grid =
        report::gridContent(*dbg1, gridFooterTexts(*m_editing), gridPrintTitle(header));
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
    const auto sheet = storedTallySheet(*m_editing, headerBoxes(), &error);
    if (!sheet) {
        ui::Messages::error(this, error);
        return;
    }
    report::exportTallySheetPdf(this, *sheet);
}

} // namespace tesvane::editor
