#include "RowSource.h"

#include "CsvSource.h"
#include "XlsSource.h"
#include "XlsxSource.h"

#include <QFile>

namespace tesvane::import {

bool SheetRow::isEmpty() const
{
    for (const Cell &cell : cells) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}

namespace {

// A password-protected xlsx is a compound file (as an xls is) holding the
// encrypted workbook in a stream named EncryptedPackage; the name stands in
// the file's directory in UTF-16.
bool isEncryptedPackage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray wanted; // UTF-16, little-endian, as the directory writes names
    for (const char c : QByteArrayLiteral("EncryptedPackage"))
        wanted.append(c).append('\0');
    constexpr qint64 chunkBytes = 1024 * 1024;
    QByteArray carried;
    while (!file.atEnd()) {
        const QByteArray chunk = carried + file.read(chunkBytes);
        if (chunk.size() == carried.size())
            return false;
        if (chunk.contains(wanted))
            return true;
        carried = chunk.right(wanted.size() - 1);
    }
    return false;
}

} // namespace

std::unique_ptr<RowSource> openRowSource(const QString &path, const SourceOptions &options,
                                         QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：%1").arg(file.errorString());
        return nullptr;
    }
    const QByteArray start = file.read(8);
    file.close();
    // The content decides, not the file name's ending.
    if (start.startsWith("PK\x03\x04"))
        return XlsxSource::open(path, options, error);
    if (start.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        if (isEncryptedPackage(path)) {
            *error = QStringLiteral("文件有密码保护，无法读取。请在表格程序中去掉密码"
                                    "（另存为不加密的 xlsx 或 xls）后再导入。");
            return nullptr;
        }
        return XlsSource::open(path, options, error);
    }
    if (start.startsWith("%PDF")) {
        *error = QStringLiteral("这是一个 PDF 文件，不是表格。请导入 CSV、xlsx 或 xls 格式的码单。");
        return nullptr;
    }
    return CsvSource::open(path, error);
}

QString columnLetter(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

int columnIndex(const QString &letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (const QChar c : letters) {
        const QChar upper = c.toUpper();
        if (upper < u'A' || upper > u'Z')
            return -1;
        n = n * 26 + (upper.unicode() - u'A' + 1);
    }
    return n - 1;
}

} // namespace tesvane::import
