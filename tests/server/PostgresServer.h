#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tesvane::test {

// A throw-away PostgreSQL cluster on 127.0.0.1 and a free port, started from
// the installed server binaries and removed again when the object ends.
class PostgresServer
{
public:
    PostgresServer();
    ~PostgresServer();

    // Empty when the server runs, else why it could not be started.
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("tesvane"); }
    // Creates a fresh, empty database; false on failure.
    bool createDatabase(const QString &name);
    // Writes a settings file that tells the program to use this server.
    void writeProgramSettings(const QString &path) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_dir;
    QString m_binDir;
    QString m_dataDir;
    int m_port = 0;
    bool m_started = false;
    QString m_error;
};

} // namespace tesvane::test
