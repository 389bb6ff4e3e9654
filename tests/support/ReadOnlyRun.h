#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tesvane::test {

// Runs program with arguments while path (a file or a folder) cannot be
// written, and waits for it to end. An ordinary user is kept out by the
// permissions; root, whom permissions do not stop, sees path through a
// read-only bind mount in a user and mount namespace of its own. Returns an
// empty text when the program ran, else why that could not be arranged
// (the caller skips).
QString runWithReadOnlyPath(QProcess &process, const QString &path, const QString &program,
                            const QStringList &arguments);

} // namespace tesvane::test
