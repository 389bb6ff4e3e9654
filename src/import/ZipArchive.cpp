#include "ZipArchive.h"

#include <unzip.h>

#include <QFile>

namespace tesvane::import {

namespace {

// The entry opened last in an archive, read as it inflates.
class ZipEntry : public QIODevice
{
public:
    explicit ZipEntry(unzFile zip) : m_zip(zip) {}
    ~ZipEntry() override { unzCloseCurrentFile(m_zip); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int chunk = int(qMin<qint64>(maxSize, 1 << 20));
        const int got = unzReadCurrentFile(m_zip, data, unsigned(chunk));
        if (got < 0) {
            setErrorString(QStringLiteral("zip entry is damaged"));
            return -1;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
};

} // namespace

ZipArchive::~ZipArchive()
{
    if (m_zip)
        unzClose(static_cast<unzFile>(m_zip));
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive);
    archive->m_zip = zip;
    return archive;
}

std::unique_ptr<QIODevice> ZipArchive::openEntry(const QString &name)
{
    auto zip = static_cast<unzFile>(m_zip);
    // 2: names compared without case.
    if (unzLocateFile(zip, name.toUtf8().constData(), 2) != UNZ_OK
        || unzOpenCurrentFile(zip) != UNZ_OK)
        return nullptr;
    auto entry = std::make_unique<ZipEntry>(zip);
    entry->open(QIODevice::ReadOnly);
    return entry;
}

} // namespace tesvane::import
