#include "CsvSource.h"

namespace tesvane::import {

namespace {

constexpr qint64 chunkBytes = 64 * 1024;
// A record longer than this is no packing list row (a binary file, or a
// quote left open): stop rather than read the rest of the file into it.
constexpr qsizetype maxRecordChars = 1024 * 1024;

// Whether the bytes end inside a UTF-8 character: its first bytes are
// there, the rest cut off (a file truncated in the middle of a character).
bool endsInsideUtf8Character(const QByteArray &bytes)
{
    qsizetype lead = bytes.size() - 1;
    int following = 0;
    while (lead >= 0 && following < 3 && (uchar(bytes.at(lead)) & 0xC0) == 0x80) {
        --lead;
        ++following;
    }
    if (lead < 0)
        return false;
    const uchar first = uchar(bytes.at(lead));
    const int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return length > following + 1;
}

// Which encoding the whole file decodes in without an error, read in
// chunks: UTF-16 by its byte order mark (a spreadsheet's "Unicode text"),
// UTF-8, else GB18030; empty when it holds NUL bytes (no text file).
// *cutAtEnd: valid UTF-8 but for a last character cut off.
QString detectEncoding(QFile &file, QString *error, bool *cutAtEnd)
{
    *cutAtEnd = false;
    const QByteArray mark = file.peek(2);
    if (mark == QByteArray("\xFF\xFE", 2))
        return QStringLiteral("UTF-16LE");
    if (mark == QByteArray("\xFE\xFF", 2))
        return QStringLiteral("UTF-16BE");
    QStringDecoder utf8(QStringDecoder::Utf8);
    QByteArray last;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(chunkBytes);
        if (chunk.isEmpty() && file.error() != QFile::NoError) {
            *error = QStringLiteral("无法读取文件：%1").arg(file.errorString());
            return {};
        }
        if (chunk.contains('\0')) {
            *error = QStringLiteral("这不是文本（CSV）文件，也不是 xlsx 或 xls 表格。");
            return {};
        }
        // decode() converts only when its result becomes a QString.
        const QString decoded = utf8.decode(chunk);
        if (utf8.hasError())
            return QStringLiteral("GB18030");
        last = chunk.right(4);
    }
    *cutAtEnd = endsInsideUtf8Character(last);
    return QStringLiteral("UTF-8");
}

// The delimiter the first non-empty line uses most outside quotes.
QChar detectDelimiter(const QString &start)
{
    const QChar candidates[] = {u',', u';', u'\t'};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    bool lineHasText = false;
    for (const QChar c : start) {
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && (c == u'\n' || c == u'\r')) {
            if (lineHasText)
                break;
            continue;
        }
        if (!c.isSpace())
            lineHasText = true;
        for (int i = 0; i < 3; ++i) {
            if (!quoted && c == candidates[i])
                ++counts[i];
        }
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return candidates[best];
}

} // namespace

std::unique_ptr<CsvSource> CsvSource::open(const QString &path, QString *error)
{
    std::unique_ptr<CsvSource> source(new CsvSource);
    source->m_file.setFileName(path);
    if (!source->m_file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：%1").arg(source->m_file.errorString());
        return nullptr;
    }
    source->m_encoding = detectEncoding(source->m_file, error, &source->m_cutAtEnd);
    if (source->m_encoding.isEmpty())
        return nullptr;
    source->m_decoder.emplace(source->m_encoding.toLatin1().constData());
    if (!source->m_decoder->isValid()) {
        *error = QStringLiteral("无法读取 %1 编码的文件。").arg(source->m_encoding);
        return nullptr;
    }
    source->m_file.seek(0);
    source->fill();
    if (source->m_buffer.startsWith(QChar(0xFEFF)))
        source->m_pos = 1;
    source->m_delimiter = detectDelimiter(source->m_buffer);
    return source;
}

bool CsvSource::fill()
{
    if (m_atEnd)
        return false;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray chunk = m_file.read(chunkBytes);
    if (chunk.isEmpty()) {
        if (m_file.error() != QFileDevice::NoError)
            fail(QStringLiteral("读取文件时出错：%1").arg(m_file.errorString()));
        m_atEnd = true;
        return false;
    }
    m_buffer += m_decoder->decode(chunk);
    return true;
}

bool CsvSource::take(QChar *c)
{
    while (m_pos >= m_buffer.size()) {
        if (!fill())
            return false;
    }
    *c = m_buffer.at(m_pos++);
    return true;
}

bool CsvSource::next(SheetRow *row)
{
    if (!error().isEmpty())
        return false;
    QChar c;
    if (!take(&c)) {
        if (!error().isEmpty())
            return false;
        if (m_decoder->hasError())
            return fail(QStringLiteral("文件中有无法按 %1 编码读出的字符。").arg(m_encoding));
        return false;
    }
    putBack();
    row->number = ++m_record;
    row->cells.clear();
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    qsizetype recordChars = 0;
    auto endField = [&] {
        Cell cell;
        cell.text = wasQuoted ? field : field.trimmed();
        cell.kind = cell.text.trimmed().isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
        row->cells.append(cell);
        field.clear();
        wasQuoted = false;
    };
    const auto tooWide = [&] {
        return fail(QStringLiteral("第 %1 行超过 %2 列，文件不是码单。").arg(m_record).arg(maxColumns));
    };
    while (take(&c)) {
        if (++recordChars > maxRecordChars)
            return fail(QStringLiteral("第 %1 行太长，文件不是有效的 CSV 码单。").arg(m_record));
        if (quoted) {
            if (c == u'"') {
                QChar after;
                if (take(&after)) {
                    if (after == u'"') {
                        field += u'"';
                        continue;
                    }
                    putBack();
                }
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == m_delimiter) {
            endField();
            if (row->cells.size() >= maxColumns)
                return tooWide();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r') {
                QChar after;
                if (take(&after) && after != u'\n')
                    putBack();
            }
            endField();
            return true;
        } else {
            field += c;
        }
    }
    if (!error().isEmpty())
        return false;
    if (quoted)
        return fail(QStringLiteral("第 %1 行的引号没有结束，文件不是有效的 CSV 码单。").arg(m_record));
    endField();
    // The file's last record: where its last character was cut off, the
    // text before it must not pass for the whole value (红松 read as 红).
    if (m_cutAtEnd)
        row->problem = QStringLiteral("最后一个字符不完整（文件在字符中间截断了）");
    return true;
}

} // namespace tesvane::import
