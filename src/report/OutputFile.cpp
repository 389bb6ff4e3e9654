#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace tesvane::report {

namespace {

// Why a write failed. errno is cleared before each write, so a value set
// by it comes first: a short write leaves the file's own text empty
// ("Unknown error") while the system knows (EFBIG, ENOSPC).
QString reasonOf(const QFileDevice &file, int errnoOfWrite)
{
    if (errnoOfWrite != 0)
        return qt_error_string(errnoOfWrite);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QStringLiteral("未知错误");
}

} // namespace

// Passes writes on to the file and keeps the first failure: the writers
// above it (QPdfWriter) ignore write results, and QFile forgets an error at
// its next write.
class OutputFile::CheckedDevice : public QIODevice
{
public:
    explicit CheckedDevice(QFileDevice *file) : m_file(file)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool failed() const { return !m_failure.isNull(); }
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (failed())
            return -1;
        errno = 0;
        const qint64 written = m_file->write(data, length);
        if (written == length)
            return written;
        m_failure = reasonOf(*m_file, errno);
        return -1;
    }

private:
    QFileDevice *m_file;
    QString m_failure;
};

QString cannotWriteMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

OutputFile::OutputFile(const QString &path) : m_path(path) {}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = cannotWriteMessage(m_path, reason.isEmpty() ? QStringLiteral("未知错误") : reason);
    return false;
}

bool OutputFile::open()
{
    const QFileInfo target(m_path);
    if (target.isDir())
        return fail(QStringLiteral("这是一个文件夹"));
    // isFile() follows links and is false for devices, pipes and sockets.
    m_direct = target.exists() && !target.isFile();
    if (m_direct)
        m_file = std::make_unique<QFile>(m_path);
    else
        m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        fail(m_file->errorString());
        m_file.reset();
        return false;
    }
    m_device = std::make_unique<CheckedDevice>(m_file.get());
    return true;
}

QIODevice *OutputFile::device() const
{
    return m_device.get();
}

bool OutputFile::write(const QByteArray &bytes)
{
    if (!m_device)
        return fail(QStringLiteral("文件未打开"));
    if (m_device->write(bytes) != bytes.size())
        return fail(m_device->failure());
    return true;
}

bool OutputFile::commit()
{
    if (!m_device)
        return fail(QStringLiteral("文件未打开"));
    if (m_device->failed()) {
        fail(m_device->failure());
        cancel();
        return false;
    }
    // The last buffered bytes are written here; QSaveFile::commit() would
    // not notice a failure of this final flush.
    errno = 0;
    if (!m_file->flush()) {
        fail(reasonOf(*m_file, errno));
        cancel();
        return false;
    }
    bool committed = false;
    if (m_direct) {
        errno = 0;
        m_file->close();
        committed = m_file->error() == QFileDevice::NoError;
        if (!committed)
            fail(reasonOf(*m_file, errno));
    } else {
        auto *saveFile = static_cast<QSaveFile *>(m_file.get());
        committed = saveFile->commit();
        if (!committed)
            fail(saveFile->errorString());
    }
    m_device.reset();
    m_file.reset();
    return committed;
}

void OutputFile::cancel()
{
    m_device.reset();
    if (!m_file)
        return;
    if (auto *saveFile = qobject_cast<QSaveFile *>(m_file.get()))
        saveFile->cancelWriting(); // the destructor then removes the temporary file
    else
        m_file->close();
    m_file.reset();
}

} // namespace tesvane::report
