#pragma once

#include <QString>
#include <memory>

class QFileDevice;
class QIODevice;

namespace tesvane::report {

// A document file that is written whole or not at all. A regular file (or a
// new one) is written to a temporary file beside it, which replaces the old
// file in one rename only when every write, the final flush and the rename
// succeeded; otherwise the old file stays as it was and no part of the new
// one is left. A target that is not a regular file (a device such as
// /dev/null, a pipe) is written directly with every write checked: renaming
// over it would replace the device itself.
class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile();

    bool open();
    // Valid after a successful open().
    QIODevice *device() const;
    // Writes bytes, false on any short write.
    bool write(const QByteArray &bytes);
    // Makes the file appear; false when anything written before failed.
    bool commit();
    // Drops what was written; the old file stays.
    void cancel();

    // Why open(), write() or commit() failed, naming the file.
    QString errorText() const { return m_error; }

private:
    class CheckedDevice;
    bool fail(const QString &reason);

    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
    std::unique_ptr<CheckedDevice> m_device; // what the writers write to
    bool m_direct = false;
    QString m_error;
};

// The message for a file that could not be written.
QString cannotWriteMessage(const QString &path, const QString &reason);

} // namespace tesvane::report
