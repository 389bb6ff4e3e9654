#include "XlsxFile.h"

#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <xlsxwriter.h>

namespace tesvane::report {

namespace {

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

bool writeXlsxFile(const QString &path, QString *error,
                   const std::function<void(lxw_workbook *)> &fill)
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
    fill(book.get());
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
