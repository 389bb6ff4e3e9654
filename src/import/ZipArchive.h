#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

namespace tesvane::import {

// A zip file read through the system's minizip (the library the xlsx
// writer of the report layer uses too: a second copy of minizip's symbols
// in the same program, as QuaZip brings, breaks that writer). One entry is
// open at a time.
class ZipArchive
{
public:
    ~ZipArchive();

    // nullptr when the file is no zip archive.
    static std::unique_ptr<ZipArchive> open(const QString &path);

    // The entry as a sequential device, or nullptr when there is none of
    // that name (case ignored) or it cannot be read. The device must be
    // gone before the next entry is opened.
    std::unique_ptr<QIODevice> openEntry(const QString &name);

private:
    ZipArchive() = default;

    void *m_zip = nullptr; // unzFile
};

} // namespace tesvane::import
