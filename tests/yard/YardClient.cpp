#include "YardClient.h"

#include <QBuffer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tesvane::test {

YardAnswer YardClient::get(const QString &path)
{
    return send("GET", path, {});
}

YardAnswer YardClient::post(const QString &path, const QByteArray &body)
{
    return send("POST", path, body);
}

YardAnswer YardClient::post(const QString &path, const QJsonObject &body)
{
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

YardAnswer YardClient::remove(const QString &path)
{
    return send("DELETE", path, {});
}

YardAnswer YardClient::pair(const QString &code, const QString &device)
{
    const YardAnswer answer = post(QStringLiteral("/api/pair"),
                                   QJsonObject{{QStringLiteral("code"), code},
                                               {QStringLiteral("device"), device}});
    if (answer.status == 200)
        m_token = answer.body.value(QStringLiteral("token")).toString();
    return answer;
}

YardAnswer YardClient::send(const QByteArray &verb, const QString &path, const QByteArray &body)
{
    QNetworkRequest request(m_base.resolved(QUrl(path)));
    request.setTransferTimeout(10000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
    auto *buffer = new QBuffer;
    buffer->setData(body);
    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, buffer);
    buffer->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    YardAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.raw = reply->readAll();
    answer.body = QJsonDocument::fromJson(answer.raw).object();
    answer.contentType = reply->rawHeader("Content-Type");
    answer.securityPolicy = reply->rawHeader("Content-Security-Policy");
    reply->deleteLater();
    return answer;
}

} // namespace tesvane::test
