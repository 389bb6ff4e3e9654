#include "XlsxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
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

} // namespace

bool writeXlsxFile(const QString &path, QString *error,
                   const std::function<void(lxw_workbook *)> &fill)
{
    const QFileInfo target(path);
    // Written beside the target and moved over it once complete.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX")).arg(target.fileName()));
    if (!part.open()) {
        *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), part.errorString());
        return false;
    }
    part.close();

    Workbook book(part.fileName());
    if (!book.get()) {
        *error = QStringLiteral("无法创建表格文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    fill(book.get());
    const lxw_error result = book.close();
    if (result != LXW_NO_ERROR) {
        *error = QStringLiteral("无法写入表格文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(part.fileName(), path)) {
        *error = QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    part.setAutoRemove(false);
    // The temporary file was private; the workbook is an ordinary document.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                    | QFile::ReadOther);
    return true;
}

} // namespace tesvane::report
