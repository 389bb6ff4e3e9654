#pragma once

#include "PairingCode.h"
#include "TryLimit.h"
#include "YardService.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

namespace tesvane::yard {

class LimitedTcpServer;

// The address the phones open: http://HOST:PORT/#pair=CODE. The code is
// after '#', so a browser never sends it in a request.
QUrl pairingUrl(const QString &host, quint16 port, const QString &code);

// The host a phone on the local network reaches this machine by: the
// listening address itself, or for "all addresses" the first local-network
// IPv4 address (127.0.0.1 when there is none).
QString reachableHost(const QHostAddress &listening);

// The yard server: the page and the API (docs/yard-api.md) over plain HTTP
// on the local network. Every answer carries a Content-Security-Policy that
// allows only the server itself; bodies over maxBodyBytes are refused.
class YardServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static constexpr qint64 maxBodyBytes = 64 * 1024;
    static constexpr quint16 defaultPort = 8765;

    // db: a connection of the server's own.
    explicit YardServer(QSqlDatabase db, QObject *parent = nullptr);

    // Listens; the port taken, or 0 and *error. To stop, delete the server.
    quint16 start(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_port; }
    QHostAddress address() const { return m_address; }

    // The pairing address of the current code.
    QUrl pairingAddress();

signals:
    // A phone paired, the code was used up or ran out: show the new address.
    void pairingAddressChanged();
    // A phone wrote lines or a tally, or paired.
    void dataChanged();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void checkCode();
    YardReply route(const QHttpServerRequest &request);
    YardReply withDevice(const QHttpServerRequest &request,
                         const std::function<YardReply(const data::DeviceRow &)> &call);

    YardService m_service;
    PairingCode m_code;
    QString m_shownCode;
    TryLimit m_tries;
    QElapsedTimer m_clock;
    LimitedTcpServer *m_listener = nullptr;
    QHostAddress m_address;
    quint16 m_port = 0;
};

} // namespace tesvane::yard
