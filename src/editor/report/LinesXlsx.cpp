#include "LinesXlsx.h"

#include "OutputFile.h"
#include "data/Names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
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
    const bool sawn = sheet.orderKind == names::sawnOrder;
    QList<Column> columns = {
        {QStringLiteral("材种"), names::lineSpecies, nullptr},
        {QStringLiteral("长(M)"), names::length, "0.0"},
        {sawn ? QStringLiteral("宽(CM)") : QStringLiteral("径(CM)"), names::diameter, "0"},
    };
    if (sawn)
        columns.append({QStringLiteral("高(CM)"), names::height, "0"});
    columns.append({QStringLiteral("根"), names::pieces, "0"});
    columns.append({QStringLiteral("材积"), names::volume, "0.0000"});
    columns.append({QStringLiteral("单价(元)"), names::unitPrice, "0.00"});
    columns.append({QStringLiteral("价值(元)"), names::value, "0.00"});
    return columns;
}

class Workbook
{
public:
    explicit Workbook(const QString &path) : m_book(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    lxw_workbook *get() const { return m_book; }
    lxw_error close()
    {
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook *m_book;
};

void writeValue(lxw_worksheet *sheet, int row, int column, const QVariant &value, lxw_format *format)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return;
    bool isNumber = false;
    const double number = value.toString().toDouble(&isNumber);
    if (isNumber && format)
        worksheet_write_number(sheet, row, column, number, format);
    else
        worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(), nullptr);
}

// Copies the finished workbook to its place, whole or not at all.
bool copyToTarget(const QString &workbookFile, const QString &path, QString *error)
{
    QFile workbook(workbookFile);
    OutputFile target(path);
    bool copied = target.open() && workbook.open(QIODevice::ReadOnly);
    while (copied && !workbook.atEnd()) {
        const QByteArray chunk = workbook.read(1 << 16);
        copied = !chunk.isEmpty() && target.write(chunk);
    }
    if (copied && workbook.error() == QFileDevice::NoError && target.commit())
        return true;
    *error = !target.errorText().isEmpty() ? target.errorText()
                                            : cannotWriteMessage(path, workbook.errorString());
    target.cancel();
    return false;
}

} // namespace

bool writeLinesXlsx(const TallySheet &sheet, const QString &path, QString *error)
{
    // The library writes to a file it opens by name: a private temporary
    // file, copied to the target only when the workbook was closed without
    // an error.
    QTemporaryFile part(QDir::temp().filePath(QStringLiteral("tesvane-XXXXXX.xlsx")));
    if (!part.open()) {
        *error = QStringLiteral("无法创建临时文件：%1").arg(part.errorString());
        return false;
    }
    part.close();

    Workbook book(part.fileName());
    if (!book.get()) {
        *error = QStringLiteral("无法创建表格文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    lxw_worksheet *worksheet = workbook_add_worksheet(book.get(), "码单");
    lxw_format *bold = workbook_add_format(book.get());
    format_set_bold(bold);
    format_set_align(bold, LXW_ALIGN_CENTER);

    const QList<Column> columns = columnsFor(sheet);
    QList<lxw_format *> formats;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        lxw_format *format = nullptr;
        if (columns[c].numberFormat) {
            format = workbook_add_format(book.get());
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

    errno = 0;
    const lxw_error result = book.close();
    if (result != LXW_NO_ERROR) {
        // The library's text says only which step failed; the system says why.
        QString reason = QString::fromUtf8(lxw_strerror(result));
        if (errno != 0)
            reason += QLatin1Char(' ') + qt_error_string(errno);
        *error = QStringLiteral("无法写入表格文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    return copyToTarget(part.fileName(), path, error);
}

} // namespace tesvane::report
