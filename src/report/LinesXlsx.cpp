#include "LinesXlsx.h"

#include "XlsxFile.h"
#include "data/ColumnTitles.h"
#include "data/Names.h"
#include "rules/NumberReading.h"

#include <xlsxwriter.h>

namespace tesvane::report {

namespace {

struct Column
{
    QString title;
    QString field;
    const char *numberFormat; // nullptr: text
};

QList<Column> columnsFor(const TallySheet &sheet)
{
    namespace names = data::names;
    namespace titles = data::columnTitles;
    const bool sawn = sheet.orderKind == names::sawnOrder;
    QList<Column> columns = {
        {titles::species, names::lineSpecies, nullptr},
        {titles::length, names::length, "0.0"},
        {titles::sizeTitle(sawn), names::diameter, "0"},
    };
    if (sawn)
        columns.append({titles::height, names::height, "0"});
    columns.append({titles::pieces, names::pieces, "0"});
    columns.append({titles::volume, names::volume, "0.0000"});
    columns.append({titles::unitPrice, names::unitPrice, "0.00"});
    columns.append({titles::value, names::value, "0.00"});
    return columns;
}

void writeValue(lxw_worksheet *sheet, int row, int column, const QVariant &value, lxw_format *format)
{
    if (value.isNull() || rules::trimBlanks(value.toString()).isEmpty())
        return;
    const auto number = rules::readNumber(value.toString());
    if (number && format)
        worksheet_write_number(sheet, row, column, *number, format);
    else
        worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(), nullptr);
}

} // namespace

bool writeLinesXlsx(const TallySheet &sheet, const QString &path, QString *error)
{
    return writeXlsxFile(path, error, [&sheet](lxw_workbook *book) {
        lxw_worksheet *worksheet = workbook_add_worksheet(book, "码单");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_align(bold, LXW_ALIGN_CENTER);

        const QList<Column> columns = columnsFor(sheet);
        QList<lxw_format *> formats;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            lxw_format *format = nullptr;
            if (columns[c].numberFormat) {
                format = workbook_add_format(book);
                format_set_num_format(format, columns[c].numberFormat);
            }
            formats.append(format);
            worksheet_write_string(worksheet, 0, c, columns[c].title.toUtf8().constData(), bold);
            worksheet_set_column(worksheet, c, c, c == 0 ? 14 : 11, nullptr);
        }
        int row = 1;
        for (const SheetLine &line : sheet.lines) {
            for (qsizetype c = 0; c < columns.size(); ++c)
                writeValue(worksheet, row, c, lineField(line, columns[c].field), formats[c]);
            ++row;
        }
        namespace names = data::names;
    namespace titles = data::columnTitles;
        worksheet_write_string(worksheet, row, 0, "合计", bold);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QString &field = columns[c].field;
            if (field == names::pieces)
                writeValue(worksheet, row, c, sheet.totalPieces, formats[c]);
            else if (field == names::volume)
                writeValue(worksheet, row, c, sheet.totalVolume, formats[c]);
            else if (field == names::value)
                writeValue(worksheet, row, c, sheet.totalValue, formats[c]);
        }
    });
}

} // namespace tesvane::report
