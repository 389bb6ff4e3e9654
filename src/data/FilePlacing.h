#pragma once

#include <QString>

namespace tesvane::data {

// A rename, hard link or new file is only on disk once the folder that
// names it is: without this a power cut right after a success message can
// take the new name away again. Empty text when the folder of path is
// synced, else why not. One implementation per platform.
QString syncFolderOf(const QString &path);

// Gives finished file `from` the name `to` only if no file has that name
// yet, in one step where the file system has hard links (two programs
// placing a file under one name at once: one of them gets it). *taken
// tells when the name was taken (`from` then stays). On success `from` is
// gone and the folder is synced; empty text, else why not.
QString placeNewFile(const QString &from, const QString &to, bool *taken);

} // namespace tesvane::data
