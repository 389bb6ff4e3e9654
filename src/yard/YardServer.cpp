#include "YardServer.h"

#include "LimitedTcpServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

namespace tesvane::yard {

namespace {

using Method = QHttpServerRequest::Method;

// The page may load and reach only this server: no outside scripts,
// styles, images or frames.
const QByteArray contentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; font-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'self'; frame-ancestors 'none'";

// Headers and the body of a connection: a little room beyond the body limit.
constexpr qint64 connectionLimit = YardServer::maxBodyBytes + 16 * 1024;

struct PageFile
{
    const char *path;
    const char *resource;
    const char *type;
};

const PageFile pageFiles[] = {
    {"/", ":/yard/page/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/yard/page/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/yard/page/app.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/yard/page/style.css", "text/css; charset=utf-8"},
};

YardReply refusal(int status, const QString &message)
{
    return {status, QJsonObject{{QStringLiteral("error"), message}}};
}

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString bearerToken(const QHttpServerRequest &request)
{
    const QByteArray value = headerValue(request, "Authorization").trimmed();
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromLatin1(value.mid(7).trimmed());
}

// The path's parts, each percent-decoded: ids made on a phone may hold any
// character.
QStringList pathParts(const QUrl &url)
{
    QStringList parts;
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray &part : path.split('/')) {
        if (!part.isEmpty())
            parts.append(QUrl::fromPercentEncoding(part));
    }
    return parts;
}

void addCommonHeaders(QHttpServerResponse &response)
{
    response.setHeader("Content-Security-Policy", contentSecurityPolicy);
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("Referrer-Policy", "no-referrer");
    response.setHeader("Cache-Control", "no-store");
}

} // namespace

QUrl pairingUrl(const QString &host, quint16 port, const QString &code)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    url.setFragment(QStringLiteral("pair=") + code);
    return url;
}

QString reachableHost(const QHostAddress &listening)
{
    if (listening != QHostAddress::Any && listening != QHostAddress::AnyIPv4
        && listening != QHostAddress::AnyIPv6)
        return listening.toString();
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()
            && !address.isLinkLocal())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

YardServer::YardServer(QSqlDatabase db, QObject *parent)
    : QAbstractHttpServer(parent), m_service(std::move(db))
{
    m_clock.start();
    m_shownCode = m_code.current();
    // A code that runs out unused is replaced; whoever shows it hears so.
    auto *timer = new QTimer(this);
    timer->setInterval(5000);
    connect(timer, &QTimer::timeout, this, &YardServer::checkCode);
    timer->start();
}

quint16 YardServer::start(const QHostAddress &address, quint16 port, QString *error)
{
    // A child of the server: deleting the server stops listening and closes
    // every connection.
    auto *listener = new LimitedTcpServer(connectionLimit, this);
    if (!listener->listen(address, port)) {
        *error = QStringLiteral("无法在端口 %1 上启动手机检尺服务：%2")
                     .arg(port)
                     .arg(listener->errorString());
        delete listener;
        return 0;
    }
    m_listener = listener;
    bind(m_listener);
    m_address = address;
    m_port = m_listener->serverPort();
    return m_port;
}

QUrl YardServer::pairingAddress()
{
    m_shownCode = m_code.current();
    return pairingUrl(reachableHost(m_address), m_port, m_shownCode);
}

void YardServer::checkCode()
{
    if (m_code.current() != m_shownCode)
        emit pairingAddressChanged();
}

bool YardServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    LimitedTcpServer::resetCount(socket);
    const QString path = request.url().path();
    QHttpServerResponse response(QHttpServerResponse::StatusCode::NotFound);
    bool page = false;
    if (request.method() == Method::Get) {
        for (const PageFile &file : pageFiles) {
            if (path == QLatin1String(file.path)) {
                QFile resource(QString::fromLatin1(file.resource));
                if (resource.open(QIODevice::ReadOnly)) {
                    response = QHttpServerResponse(QByteArray(file.type), resource.readAll());
                    page = true;
                }
                break;
            }
        }
    }
    if (!page) {
        YardReply reply;
        if (request.body().size() > maxBodyBytes)
            reply = refusal(413, QStringLiteral("请求太大（最多 64 KB）。"));
        else
            reply = route(request);
        response = QHttpServerResponse(QJsonDocument(reply.body).toJson(QJsonDocument::Compact),
                                       static_cast<QHttpServerResponse::StatusCode>(reply.status));
        response.setHeader("Content-Type", "application/json; charset=utf-8");
    }
    addCommonHeaders(response);
    response.write(makeResponder(request, socket));
    return true;
}

void YardServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponse response(QHttpServerResponse::StatusCode::NotFound);
    addCommonHeaders(response);
    response.write(makeResponder(request, socket));
}

YardReply YardServer::withDevice(const QHttpServerRequest &request,
                                 const std::function<YardReply(const data::DeviceRow &)> &call)
{
    const QString token = bearerToken(request);
    if (token.isEmpty())
        return refusal(401, QStringLiteral("这部手机还没有配对，请扫描电脑上的二维码。"));
    const QString address = request.remoteAddress().toString();
    if (!m_tries.mayTry(address, m_clock.elapsed()))
        return refusal(429, QStringLiteral("尝试太频繁，请稍后再试。"));
    QString error;
    const auto device = m_service.deviceOf(token, &error);
    if (!error.isEmpty())
        return refusal(500, QStringLiteral("数据库出错：%1").arg(error));
    if (!device) {
        m_tries.noteFailure(address, m_clock.elapsed());
        return refusal(401, QStringLiteral("这部手机的配对已失效或已被撤销，请重新扫描二维码配对。"));
    }
    return call(*device);
}

YardReply YardServer::route(const QHttpServerRequest &request)
{
    const QStringList parts = pathParts(request.url());
    const Method method = request.method();
    if (parts.size() < 2 || parts[0] != QLatin1String("api"))
        return refusal(404, QStringLiteral("没有这个地址。"));
    const QString &what = parts[1];

    if (what == QLatin1String("pair") && parts.size() == 2 && method == Method::Post) {
        const QString address = request.remoteAddress().toString();
        if (!m_tries.mayTry(address, m_clock.elapsed()))
            return refusal(429, QStringLiteral("尝试太频繁，请稍后再试。"));
        const YardReply reply = m_service.pair(request.body(), [this](const QString &code) {
            return m_code.take(code);
        });
        if (reply.status == 403)
            m_tries.noteFailure(address, m_clock.elapsed());
        if (reply.status == 200) {
            emit pairingAddressChanged();
            emit dataChanged();
        }
        return reply;
    }
    if (what == QLatin1String("names") && parts.size() == 2 && method == Method::Get)
        return withDevice(request, [this](const data::DeviceRow &) { return m_service.names(); });
    if (what != QLatin1String("tallies"))
        return refusal(404, QStringLiteral("没有这个地址。"));

    YardReply reply;
    bool writes = false;
    if (parts.size() == 2 && method == Method::Post) {
        reply = withDevice(request, [&](const data::DeviceRow &device) {
            return m_service.startTally(device, request.body());
        });
        writes = true;
    } else if (parts.size() == 3 && method == Method::Get) {
        reply = withDevice(request, [&](const data::DeviceRow &) { return m_service.readTally(parts[2]); });
    } else if (parts.size() == 4 && parts[3] == QLatin1String("lines") && method == Method::Post) {
        reply = withDevice(request, [&](const data::DeviceRow &device) {
            return m_service.addLines(device, parts[2], request.body());
        });
        writes = true;
    } else if (parts.size() == 5 && parts[3] == QLatin1String("lines") && method == Method::Delete) {
        reply = withDevice(request, [&](const data::DeviceRow &device) {
            return m_service.deleteLine(device, parts[2], parts[4]);
        });
        writes = true;
    } else {
        return refusal(404, QStringLiteral("没有这个地址。"));
    }
    if (writes && reply.status == 200)
        emit dataChanged();
    return reply;
}

} // namespace tesvane::yard
