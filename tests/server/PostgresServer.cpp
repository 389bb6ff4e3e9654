/*
 * Starts a throw-away PostgreSQL server for tests and stops it again. The constructor runs its
 * steps in order: find the binaries, take a free port, run initdb into the temporary folder, then
 * start the server with pg_ctl. Any failing step sets m_error and returns early, leaving m_started
 * false, so the destructor stops nothing. Every external program goes through run, which under
 * root wraps it in runuser as postgres.
 */
#include "PostgresServer.h"

#include <QSettings>

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <unistd.h>

namespace tesvane::test {

namespace {

QString findServerBinaries()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    // Version folders come in reverse name order; the first that holds an initdb is used, and an
    // empty result means none was found.
    const QStringList entries = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &version : entries) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// Binding port 0 on localhost lets the system pick a free port. The probe releases it on return so
// the server can take it. The result is 0 if binding fails.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

PostgresServer::PostgresServer()
{
    m_binDir = findServerBinaries();
    if (m_binDir.isEmpty()) {
        m_error = QStringLiteral("no PostgreSQL server binaries under /usr/lib/postgresql");
        return;
    }
    m_dataDir = m_dir.filePath(QStringLiteral("data"));
    m_port = freePort();
    // The server refuses to run as root: as root, hand the folder to the
    // postgres account and run the binaries as that account.
    if (geteuid() == 0) {
        if (!run(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()})) {
            m_error = QStringLiteral("cannot hand the cluster folder to postgres");
            return;
        }
    }
    QString output;
    // Trust authentication lets later clients connect as user() without a password; output is
    // reused afterwards for the start step's messages.
    if (!run(m_binDir + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dataDir, QStringLiteral("-U"), user(), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--no-locale")},
             &output)) {
        m_error = QStringLiteral("initdb failed: ") + output;
        return;
    }
    // The socket goes in the temporary folder instead of a system one, and fsync is off because
    // the cluster is thrown away.
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -c port=%1 -c unix_socket_directories=%2 -c fsync=off")
                                .arg(m_port)
                                .arg(m_dir.path());
    // The -w flag makes pg_ctl wait until the server accepts connections, so createDatabase can
    // run right after construction.
    if (!run(m_binDir + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_dataDir, QStringLiteral("-o"), options, QStringLiteral("-w"),
              QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("start")},
             &output)) {
        m_error = QStringLiteral("pg_ctl start failed: ") + output;
        return;
    }
    m_started = true;
}

PostgresServer::~PostgresServer()
{
    // Stops only a server this object started, in immediate mode; the temporary folder is removed
    // afterwards, when m_dir is destroyed.
    if (m_started)
        run(m_binDir + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
             QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PostgresServer::createDatabase(const QString &name)
{
    return run(m_binDir + QStringLiteral("/createdb"),
               {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                QString::number(m_port), QStringLiteral("-U"), user(), name});
}

bool PostgresServer::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // chown keeps root so it can change ownership; every other program runs as postgres when the
    // test runs as root.
    if (geteuid() == 0 && program != QLatin1String("chown")) {
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments);
    } else {
        process.start(program, arguments);
    }
    // Waits at most 60 s. A program that fails to start, times out, crashes or exits non-zero
    // gives false. Output holds stdout and stderr together.
    const bool finished = process.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void PostgresServer::writeProgramSettings(const QString &path) const
{
    // No database name is written; the program gets it separately, as the --database option in
    // tst_postgres shows.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue("database/driver", "QPSQL");
    settings.setValue("database/host", "127.0.0.1");
    settings.setValue("database/port", m_port);
    settings.setValue("database/user", user());
}

} // namespace tesvane::test
