#include "XlsSource.h"

#include <freexl.h>

#include <QFile>
#include <QStringList>

namespace tesvane::import {

XlsSource::~XlsSource()
{
    if (m_handle)
        freexl_close(m_handle);
}

std::unique_ptr<XlsSource> XlsSource::open(const QString &path, const SourceOptions &options,
                                           QString *error)
{
    std::unique_ptr<XlsSource> source(new XlsSource);
    if (freexl_open(QFile::encodeName(path).constData(), &source->m_handle) != FREEXL_OK) {
        source->m_handle = nullptr;
        *error = QStringLiteral("文件不是有效的 xls 表格，无法读取。");
        return nullptr;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(source->m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK
        || sheets == 0) {
        *error = QStringLiteral("xls 表格中没有工作表。");
        return nullptr;
    }
    unsigned short chosen = 0;
    if (!options.sheetName.isEmpty()) {
        QStringList names;
        bool found = false;
        for (unsigned short i = 0; i < sheets && !found; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(source->m_handle, i, &name) == FREEXL_OK && name) {
                names << QString::fromUtf8(name);
                if (names.last() == options.sheetName) {
                    chosen = i;
                    found = true;
                }
            }
        }
        if (!found) {
            *error = QStringLiteral("xls 表格中没有名为“%1”的工作表（有：%2）。")
                         .arg(options.sheetName, names.join(QStringLiteral("、")));
            return nullptr;
        }
    }
    if (freexl_select_active_worksheet(source->m_handle, chosen) != FREEXL_OK
        || freexl_worksheet_dimensions(source->m_handle, &source->m_rows, &source->m_columns)
               != FREEXL_OK) {
        *error = QStringLiteral("无法读取 xls 表格的工作表。");
        return nullptr;
    }
    return source;
}

bool XlsSource::next(SheetRow *row)
{
    if (m_nextRow >= m_rows)
        return false;
    row->number = int(m_nextRow) + 1;
    row->cells.clear();
    for (unsigned short column = 0; column < m_columns; ++column) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(m_handle, m_nextRow, column, &value) != FREEXL_OK)
            return fail(QStringLiteral("无法读取 xls 表格第 %1 行的内容。").arg(row->number));
        Cell cell;
        switch (value.type) {
        case FREEXL_CELL_INT:
            cell.kind = Cell::Kind::Number;
            cell.text = QString::number(value.value.int_value);
            break;
        case FREEXL_CELL_DOUBLE:
            cell.kind = Cell::Kind::Number;
            cell.text = QString::number(value.value.double_value, 'g', 15);
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            cell.kind = Cell::Kind::Text;
            cell.text = QString::fromUtf8(value.value.text_value);
            break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            cell.kind = Cell::Kind::Date;
            cell.text = QString::fromUtf8(value.value.text_value);
            break;
        default:
            break;
        }
        row->cells.append(cell);
    }
    ++m_nextRow;
    return true;
}

} // namespace tesvane::import
