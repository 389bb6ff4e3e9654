#include "ProgramRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace tesvane::test {

ProgramRun runBuiltProgram(const QString &name, const QStringList &arguments, const QByteArray &input)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The commands need no display, and must not ask for one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TESVANE_BUILD_DIR") + u'/' + name, arguments);
    ProgramRun run;
    if (!program.waitForStarted())
        return run;
    program.write(input);
    program.closeWriteChannel();
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace tesvane::test
