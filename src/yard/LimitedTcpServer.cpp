#include "LimitedTcpServer.h"

#include <QTcpSocket>

namespace tesvane::yard {

namespace {
const char *const receivedProperty = "tesvaneReceived";
} // namespace

LimitedTcpServer::LimitedTcpServer(qint64 limit, QObject *parent)
    : QTcpServer(parent), m_limit(limit)
{
}

void LimitedTcpServer::resetCount(QObject *socket)
{
    if (socket)
        socket->setProperty(receivedProperty, qint64(0));
}

void LimitedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server's own slot, so the count is made
    // before it buffers anything.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, limit = m_limit] {
        const qint64 received =
            socket->property(receivedProperty).toLongLong() + socket->bytesAvailable();
        socket->setProperty(receivedProperty, received);
        if (received > limit)
            socket->abort();
    });
    addPendingConnection(socket);
}

} // namespace tesvane::yard
