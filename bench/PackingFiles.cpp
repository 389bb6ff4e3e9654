#include "PackingFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QSaveFile>
#include <cmath>
#include <functional>
#include <memory>
#include <xlsxwriter.h>
#include <zip.h>

namespace tesvane::bench {

namespace {

const char *const titles[] = {"捆号", "材种", "长度(m)", "直径(cm)", "根数", "材积(m³)"};
const char *const species[] = {"樟子松", "落叶松", "辐射松"};

// Row r's cells, the same in both formats.
double lengthOf(int r) { return std::round((2.0 + 0.2 * (r % 31)) * 10) / 10; }
int diameterOf(int r) { return 14 + 2 * (r % 14); }
int piecesOf(int r) { return 1 + r % 5; }
double declaredOf(int r) { return 0.05 + 0.001 * (r % 200); }

QString writeAll(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace

QString writePackingList(const QString &path, int rows)
{
    lxw_workbook *workbook = workbook_new(path.toUtf8().constData());
    if (!workbook)
        return QStringLiteral("cannot create %1").arg(path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray bundle = QByteArray("B") + QByteArray::number(r);
        worksheet_write_string(sheet, lxw_row_t(r), 0, bundle.constData(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(r), 1, species[r % 3], nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 2, lengthOf(r), nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 3, diameterOf(r), nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 4, piecesOf(r), nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 5, declaredOf(r), nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR ? QString()
                                                    : QStringLiteral("cannot write %1").arg(path);
}

QString writePackingCsv(const QString &path, int rows)
{
    QByteArray text = QByteArray(titles[0]);
    for (int c = 1; c < 6; ++c)
        text += ',' + QByteArray(titles[c]);
    text += '\n';
    text.reserve(qsizetype(rows) * 40);
    for (int r = 1; r <= rows; ++r) {
        text += 'B' + QByteArray::number(r) + ',' + species[r % 3] + ','
                + QByteArray::number(lengthOf(r), 'g', 6) + ',' + QByteArray::number(diameterOf(r)) + ','
                + QByteArray::number(piecesOf(r)) + ',' + QByteArray::number(declaredOf(r), 'g', 6) + '\n';
    }
    return writeAll(path, text);
}

QString writePackingXls(const QString &path, int rows, const QString &profileDir, bool *missing)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    *missing = soffice.isEmpty();
    if (soffice.isEmpty())
        return {};
    const QFileInfo target(path);
    const QString csv = target.absoluteDir().filePath(target.completeBaseName() + QStringLiteral(".csv"));
    if (const QString error = writePackingCsv(csv, rows); !error.isEmpty())
        return error;
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // 44,34,76: comma, double quote, UTF-8.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("xls:MS Excel 97"), QStringLiteral("--infilter=CSV:44,34,76"),
                            QStringLiteral("--outdir"), target.absolutePath(), csv});
    if (!convert.waitForFinished(180000)) {
        convert.kill();
        convert.waitForFinished();
        return QStringLiteral("soffice did not make %1 within 3 minutes").arg(path);
    }
    QFile::remove(csv);
    if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0 || !QFileInfo::exists(path))
        return QStringLiteral("soffice did not make %1: %2").arg(path, QString::fromLocal8Bit(convert.readAll()));
    return {};
}

QString writeWideTitleCsv(const QString &path, int columns)
{
    QByteArray text = "长度,径级,根数";
    text += QByteArray(",x").repeated(qMax(0, columns - 3));
    text += "\n4,20,2\n";
    return writeAll(path, text);
}

QString writeSharedStringsXlsx(const QString &path, int strings)
{
    static const char contentTypes[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "</Types>";
    static const char rels[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    static const char workbook[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    static const char workbookRels[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "</Relationships>";
    static const char sheet[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>长度</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>径级</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>根数</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>4</v></c><c r=\"B2\"><v>20</v></c><c r=\"C2\"><v>2</v></c></row>"
        "</sheetData></worksheet>";

    zipFile zip = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return QStringLiteral("cannot create %1").arg(path);
    bool ok = true;
    const auto entry = [&](const char *name, const std::function<bool()> &write) {
        zip_fileinfo info{};
        ok = ok
             && zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0)
                    == ZIP_OK
             && write() && zipCloseFileInZip(zip) == ZIP_OK;
    };
    const auto bytes = [&](const char *text, size_t size) {
        return zipWriteInFileInZip(zip, text, unsigned(size)) == ZIP_OK;
    };
    entry("[Content_Types].xml", [&] { return bytes(contentTypes, sizeof contentTypes - 1); });
    entry("_rels/.rels", [&] { return bytes(rels, sizeof rels - 1); });
    entry("xl/workbook.xml", [&] { return bytes(workbook, sizeof workbook - 1); });
    entry("xl/_rels/workbook.xml.rels", [&] { return bytes(workbookRels, sizeof workbookRels - 1); });
    entry("xl/worksheets/sheet1.xml", [&] { return bytes(sheet, sizeof sheet - 1); });
    entry("xl/sharedStrings.xml", [&] {
        static const char head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                   "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        static const char tail[] = "</sst>";
        constexpr int perBlock = 100000;
        const QByteArray block = QByteArray("<si/>").repeated(perBlock);
        if (!bytes(head, sizeof head - 1))
            return false;
        for (int written = 0; written < strings; written += perBlock) {
            const int count = qMin(perBlock, strings - written);
            if (!bytes(block.constData(), size_t(count) * 5))
                return false;
        }
        return bytes(tail, sizeof tail - 1);
    });
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    return ok ? QString() : QStringLiteral("cannot write %1").arg(path);
}

} // namespace tesvane::bench
