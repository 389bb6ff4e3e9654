#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace tesvane::update {

// Where the update comes from and which files it replaces. Plain values, so
// the update classes never read settings themselves.
struct UpdateSettings
{
    // Base address of the update server; names from the list are appended.
    QString baseUrl;
    // The settings file the address is written in (told when it is missing).
    QString settingsFile;
    // Base64 of the raw 32-byte Ed25519 public key that signs "update.txt".
    QString publicKey;
    // The running program file; its folder is the program folder.
    QString programFile;
    // Installed by a package: the package manager owns and replaces the
    // program's files, so the program offers no update of its own.
    bool installedByPackage = false;
    // Bound for every request: no data for this long ends it.
    int timeoutMs = 10000;

    QString programFolder() const { return QFileInfo(programFile).absolutePath(); }
    QString programFileName() const { return QFileInfo(programFile).fileName(); }
    QString updateFolder() const { return programFolder() + QStringLiteral("/update"); }
    QString listFile() const { return updateFolder() + QStringLiteral("/prod____.ini"); }
};

} // namespace tesvane::update
