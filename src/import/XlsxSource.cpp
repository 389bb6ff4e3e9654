#include "XlsxSource.h"

#include "LimitedDevice.h"
#include "ZipArchive.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>

namespace tesvane::import {

namespace {

const QString workbookEntry = QStringLiteral("xl/workbook.xml");
const QString workbookRelsEntry = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString sharedStringsEntry = QStringLiteral("xl/sharedStrings.xml");
const QString stylesEntry = QStringLiteral("xl/styles.xml");

QString tooLargeText(qint64 limit)
{
    return QStringLiteral("表格解压后超过 %1 MB，无法导入。请把码单分成几个较小的文件。")
        .arg(limit / (1024 * 1024));
}

// The text of <t> runs up to the end of the element the reader is in
// (a shared string's <si> or an inline <is>); phonetic runs are left out.
QString textRuns(QXmlStreamReader &xml)
{
    QString text;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                xml.skipCurrentElement();
            } else if (xml.name() == u"t") {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return text;
}

// Number formats that show a date or a time: the built-in ones and custom
// codes with day, year or hour letters outside quotes and brackets.
bool isDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
        || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    static const QRegularExpression literal(QStringLiteral(R"("[^"]*"|\[[^\]]*\]|\\.)"));
    const QString bare = QString(code).remove(literal).toLower();
    return bare.contains(u'y') || bare.contains(u'd') || bare.contains(u'h');
}

// A zip entry opened through a byte limit.
class Entry
{
public:
    Entry(ZipArchive *zip, const QString &name, qint64 limit) : m_file(zip->openEntry(name))
    {
        if (!m_file)
            return;
        m_limited = std::make_unique<LimitedDevice>(m_file.get(), limit);
        m_limited->open(QIODevice::ReadOnly);
    }
    bool present() const { return m_file != nullptr; }
    QIODevice *device() { return m_limited.get(); }
    bool exceeded() const { return m_limited && m_limited->exceeded(); }

private:
    std::unique_ptr<QIODevice> m_file;
    std::unique_ptr<LimitedDevice> m_limited;
};

// Reads a whole small XML entry with onStart called on each start element.
QString readEntry(ZipArchive *zip, const QString &name, qint64 limit, bool required,
                  const std::function<void(QXmlStreamReader &)> &onStart)
{
    Entry entry(zip, name, limit);
    if (!entry.present())
        return required ? QStringLiteral("文件不是有效的 xlsx 表格（缺少 %1）。").arg(name) : QString();
    QXmlStreamReader xml(entry.device());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            onStart(xml);
    }
    if (entry.exceeded())
        return tooLargeText(limit);
    if (xml.hasError())
        return QStringLiteral("xlsx 表格内容有误（%1）：%2").arg(name, xml.errorString());
    return {};
}

} // namespace

XlsxSource::~XlsxSource() = default;

std::unique_ptr<XlsxSource> XlsxSource::open(const QString &path, const SourceOptions &options,
                                             QString *error)
{
    std::unique_ptr<XlsxSource> source(new XlsxSource);
    source->m_zip = ZipArchive::open(path);
    if (!source->m_zip) {
        *error = QStringLiteral("文件不是有效的 xlsx 表格（无法按 zip 格式打开）。");
        return nullptr;
    }
    ZipArchive *zip = source->m_zip.get();
    const qint64 limit = options.maxUnpackedBytes;

    // The sheet's relation id by its name, or the first sheet's.
    QString relationId;
    QStringList sheetNames;
    *error = readEntry(zip, workbookEntry, limit, true, [&](QXmlStreamReader &xml) {
        if (xml.name() != u"sheet")
            return;
        const QString name = xml.attributes().value(QStringLiteral("name")).toString();
        sheetNames << name;
        const bool wanted = options.sheetName.isEmpty() ? sheetNames.size() == 1
                                                        : name == options.sheetName;
        if (wanted && relationId.isEmpty())
            relationId = xml.attributes().value(QStringLiteral("r:id")).toString();
    });
    if (!error->isEmpty())
        return nullptr;
    if (relationId.isEmpty()) {
        *error = options.sheetName.isEmpty()
                     ? QStringLiteral("xlsx 表格中没有工作表。")
                     : QStringLiteral("xlsx 表格中没有名为“%1”的工作表（有：%2）。")
                           .arg(options.sheetName, sheetNames.join(QStringLiteral("、")));
        return nullptr;
    }
    QString target;
    *error = readEntry(zip, workbookRelsEntry, limit, true, [&](QXmlStreamReader &xml) {
        if (xml.name() == u"Relationship"
            && xml.attributes().value(QStringLiteral("Id")) == relationId)
            target = xml.attributes().value(QStringLiteral("Target")).toString();
    });
    if (!error->isEmpty())
        return nullptr;
    if (target.isEmpty()) {
        *error = QStringLiteral("文件不是有效的 xlsx 表格（找不到工作表的内容）。");
        return nullptr;
    }
    const QString sheetEntry = target.startsWith(u'/') ? target.mid(1)
                                                        : QStringLiteral("xl/") + target;

    // Each string costs its QString and its characters: counted so, a file
    // of millions of empty strings stops as early as one of long ones.
    qint64 stringBytes = 0;
    bool tooManyStrings = false;
    *error = readEntry(zip, sharedStringsEntry, limit, false, [&](QXmlStreamReader &xml) {
        if (xml.name() != u"si" || tooManyStrings)
            return;
        const QString text = textRuns(xml);
        stringBytes += qint64(sizeof(QString)) + 16 + text.size() * qint64(sizeof(QChar));
        if (stringBytes > options.maxSharedStringBytes) {
            tooManyStrings = true;
            xml.raiseError(QStringLiteral("too many shared strings"));
            return;
        }
        source->m_sharedStrings << text;
    });
    if (tooManyStrings) {
        *error = QStringLiteral("xlsx 表格的共享文本太多（%1 条以上，超过 %2 MB），"
                                "不像码单，无法导入。")
                     .arg(source->m_sharedStrings.size())
                     .arg(options.maxSharedStringBytes / (1024 * 1024));
        return nullptr;
    }
    if (!error->isEmpty())
        return nullptr;

    QHash<int, QString> customFormats;
    bool inCellFormats = false;
    *error = readEntry(zip, stylesEntry, limit, false, [&](QXmlStreamReader &xml) {
        const auto attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            customFormats.insert(attributes.value(QStringLiteral("numFmtId")).toInt(),
                                 attributes.value(QStringLiteral("formatCode")).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (xml.name() == u"cellStyleXfs" || xml.name() == u"cellStyles") {
            inCellFormats = false;
        } else if (xml.name() == u"xf" && inCellFormats) {
            const int id = attributes.value(QStringLiteral("numFmtId")).toInt();
            source->m_dateStyles << isDateFormat(id, customFormats.value(id));
        }
    });
    if (!error->isEmpty())
        return nullptr;

    source->m_sheetFile = zip->openEntry(sheetEntry);
    if (!source->m_sheetFile) {
        *error = QStringLiteral("文件不是有效的 xlsx 表格（缺少 %1）。").arg(sheetEntry);
        return nullptr;
    }
    source->m_limit = limit;
    source->m_limited = std::make_unique<LimitedDevice>(source->m_sheetFile.get(), limit);
    source->m_limited->open(QIODevice::ReadOnly);
    source->m_xml.setDevice(source->m_limited.get());
    return source;
}

bool XlsxSource::readCell(SheetRow *row, int *nextColumn)
{
    const auto attributes = m_xml.attributes();
    const QString reference = attributes.value(QStringLiteral("r")).toString();
    const QString type = attributes.value(QStringLiteral("t")).toString();
    const int style = attributes.value(QStringLiteral("s")).toInt();
    int column = *nextColumn;
    if (!reference.isEmpty()) {
        qsizetype letters = 0;
        while (letters < reference.size() && reference.at(letters).isLetter())
            ++letters;
        column = columnIndex(reference.left(letters));
    }
    // Sheets end at column XFD.
    if (column < 0 || column >= 16384)
        return fail(QStringLiteral("xlsx 表格第 %1 行有无效的单元格位置“%2”。")
                        .arg(row->number)
                        .arg(reference));
    *nextColumn = column + 1;

    QString value;
    QString formula;
    bool hasValue = false;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"v") {
            value = m_xml.readElementText();
            hasValue = true;
        } else if (m_xml.name() == u"is") {
            value = textRuns(m_xml);
            hasValue = true;
        } else if (m_xml.name() == u"f") {
            // Its cached value counts; without one only the formula is known.
            formula = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (formula.isEmpty())
                formula = QStringLiteral("…"); // shared with a cell above
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (!hasValue && formula.isEmpty())
        return true;
    if (column >= maxColumns)
        return fail(QStringLiteral("xlsx 表格第 %1 行在 %2 列以外还有内容，文件不是码单。")
                        .arg(row->number)
                        .arg(maxColumns));
    Cell cell;
    if (!hasValue) {
        cell.kind = Cell::Kind::Formula;
        cell.text = formula;
    } else if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            return fail(QStringLiteral("xlsx 表格第 %1 行引用了不存在的共享文本。").arg(row->number));
        cell.kind = Cell::Kind::Text;
        cell.text = m_sharedStrings.at(index);
    } else if (type == u"inlineStr" || type == u"str" || type == u"b") {
        cell.kind = Cell::Kind::Text;
        cell.text = value;
    } else if (type == u"e") {
        cell.kind = Cell::Kind::Error;
        cell.text = value;
    } else if (type == u"d") {
        cell.kind = Cell::Kind::Date;
        cell.text = value;
    } else {
        bool ok = false;
        const double number = value.toDouble(&ok);
        cell.kind = style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style)
                        ? Cell::Kind::Date
                        : Cell::Kind::Number;
        // The stored binary value, in as few digits as give it back.
        cell.text = ok ? QString::number(number, 'g', 15) : value;
    }
    if (cell.text.trimmed().isEmpty())
        return true;
    while (row->cells.size() < column)
        row->cells.append(Cell());
    if (row->cells.size() == column)
        row->cells.append(cell);
    else
        row->cells[column] = cell;
    return true;
}

void XlsxSource::readHiddenColumns()
{
    const auto attributes = m_xml.attributes();
    const QStringView hidden = attributes.value(QStringLiteral("hidden"));
    if (hidden != u"1" && hidden != u"true")
        return;
    // min and max are 1-based; a range may span to XFD.
    const int first = attributes.value(QStringLiteral("min")).toInt() - 1;
    const int last = qMin(attributes.value(QStringLiteral("max")).toInt() - 1, maxColumns - 1);
    for (int column = qMax(first, 0); column <= last && m_hidden.size() < maxColumns; ++column)
        m_hidden << column;
}

void XlsxSource::readMergedRanges()
{
    while (!m_xml.atEnd()) {
        if (m_xml.readNext() == QXmlStreamReader::StartElement && m_xml.name() == u"mergeCell"
            && m_merged.size() < 20)
            m_merged << m_xml.attributes().value(QStringLiteral("ref")).toString();
    }
}

bool XlsxSource::next(SheetRow *row)
{
    if (m_done || !error().isEmpty())
        return false;
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement && m_xml.name() == u"sheetData") {
            readMergedRanges();
            m_done = true;
            return false;
        }
        if (token == QXmlStreamReader::StartElement && m_xml.name() == u"col") {
            readHiddenColumns();
            continue;
        }
        if (token != QXmlStreamReader::StartElement || m_xml.name() != u"row")
            continue;
        const int number = m_xml.attributes().value(QStringLiteral("r")).toInt();
        row->number = number > 0 ? number : m_lastRow + 1;
        m_lastRow = row->number;
        row->cells.clear();
        int nextColumn = 0;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"c") {
                if (!readCell(row, &nextColumn))
                    return false;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (m_xml.hasError())
            break;
        return true;
    }
    if (m_limited->exceeded())
        return fail(tooLargeText(m_limit));
    if (m_xml.hasError())
        return fail(QStringLiteral("xlsx 表格的工作表内容有误：%1").arg(m_xml.errorString()));
    m_done = true;
    return false;
}

} // namespace tesvane::import
