#include "ProgramRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace tesvane::test {

void startBuiltProgram(QProcess &program, const QString &name, const QStringList &arguments,
                       const QString &standardOutputFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The commands need no display, and must not ask for one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        program.setStandardOutputFile(standardOutputFile, QIODevice::Append);
    program.start(qEnvironmentVariable("TESVANE_BUILD_DIR") + u'/' + name, arguments);
}

ProgramRun waitForBuiltProgram(QProcess &program, const QByteArray &input)
{
    ProgramRun run;
    if (!program.waitForStarted())
        return run;
    program.write(input);
    program.closeWriteChannel();
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

ProgramRun runBuiltProgram(const QString &name, const QStringList &arguments, const QByteArray &input,
                           const QString &standardOutputFile)
{
    QProcess program;
    startBuiltProgram(program, name, arguments, standardOutputFile);
    return waitForBuiltProgram(program, input);
}

} // namespace tesvane::test
