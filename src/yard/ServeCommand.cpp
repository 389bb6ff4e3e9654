#include "ServeCommand.h"

#include "YardServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tesvane::yard {

namespace {

const QString serveConnection = QStringLiteral("yard.serve");

int signalPipe[2] = {-1, -1};

// Only what a signal handler may do: one write to a pipe.
void noteSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

void printLine(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int runServeCommand(const data::DatabaseOptions &database, const ServeRequest &request, FILE *out,
                    FILE *err)
{
    QHostAddress address = QHostAddress::Any;
    if (!request.listen.isEmpty() && !address.setAddress(request.listen)) {
        printLine(err, QStringLiteral("“%1”不是有效的地址。").arg(request.listen));
        return 1;
    }
    QString error = data::openConnection(database, serveConnection);
    if (!error.isEmpty()) {
        printLine(err, error);
        return 1;
    }
    int exitCode = 0;
    {
        YardServer server(QSqlDatabase::database(serveConnection));
        if (server.start(address, request.port, &error) == 0) {
            printLine(err, error);
            exitCode = 1;
        } else if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
            printLine(err, QStringLiteral("无法等待停止信号。"));
            exitCode = 1;
        } else {
            QSocketNotifier stopNotifier(signalPipe[1], QSocketNotifier::Read);
            QObject::connect(&stopNotifier, &QSocketNotifier::activated, qApp, [] {
                char byte = 0;
                [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
                QCoreApplication::quit();
            });
            QObject::connect(&server, &YardServer::pairingAddressChanged, &server, [&] {
                printLine(out, server.pairingAddress().toString());
            });
            std::signal(SIGTERM, noteSignal);
            std::signal(SIGINT, noteSignal);
            printLine(out, server.pairingAddress().toString());
            QCoreApplication::exec();
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGINT, SIG_DFL);
            ::close(signalPipe[0]);
            ::close(signalPipe[1]);
            printLine(err, QStringLiteral("手机检尺服务已停止。"));
        }
    }
    data::closeConnection(serveConnection);
    return exitCode;
}

} // namespace tesvane::yard
