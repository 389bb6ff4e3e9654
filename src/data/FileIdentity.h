#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tesvane::data {

// What tells one file from another on the same machine. A file removed and
// created anew, or another file moved over the name, has another identity
// although its path is the same.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of the file at path now; nothing when there is no file there
// (or it cannot be looked at). One implementation per platform.
std::optional<FileIdentity> fileIdentity(const QString &path);

} // namespace tesvane::data
