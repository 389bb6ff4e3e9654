#pragma once

#include <QTcpServer>

namespace tesvane::yard {

// A listening socket that cuts a connection once it has sent more than
// limit bytes since its last request was handled. Qt's HTTP server reads a
// whole request into memory before any handler sees it; this keeps a huge
// body from ever getting there.
class LimitedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit LimitedTcpServer(qint64 limit, QObject *parent = nullptr);

    // A request on this connection has been handled: count afresh.
    static void resetCount(QObject *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_limit;
};

} // namespace tesvane::yard
