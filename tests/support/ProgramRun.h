#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

namespace tesvane::test {

// What a run of a built program printed and how it ended; exitCode -1 when
// it did not start, did not end in time or crashed.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `name` (tesvane, tesvane-calc) from the build folder ctest names in
// TESVANE_BUILD_DIR, with `input` on its standard input and no display, as
// a command runs from a script, and waits for it to end. With
// standardOutputFile its standard output goes to that file (/dev/full: a
// full disk) instead of into ProgramRun::out.
ProgramRun runBuiltProgram(const QString &name, const QStringList &arguments,
                           const QByteArray &input = {}, const QString &standardOutputFile = {});

// The same in two halves, for programs that must run at the same time:
// start each, then wait for each.
void startBuiltProgram(QProcess &program, const QString &name, const QStringList &arguments,
                       const QString &standardOutputFile = {});
ProgramRun waitForBuiltProgram(QProcess &program, const QByteArray &input = {});

} // namespace tesvane::test
