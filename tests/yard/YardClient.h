#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

namespace tesvane::test {

// One answer of the yard server as a phone gets it.
struct YardAnswer
{
    int status = 0; // 0: no HTTP answer (connection cut)
    QJsonObject body;
    QByteArray raw;
    QByteArray contentType;
    QByteArray securityPolicy;
};

// Calls the yard server like a phone does, waiting for each answer (at most
// ten seconds).
class YardClient
{
public:
    explicit YardClient(const QUrl &base) : m_base(base) {}

    void setToken(const QString &token) { m_token = token; }
    YardAnswer get(const QString &path);
    YardAnswer post(const QString &path, const QByteArray &body);
    YardAnswer post(const QString &path, const QJsonObject &body);
    YardAnswer remove(const QString &path);
    // Pairs with the code and keeps the token; the answer as given.
    YardAnswer pair(const QString &code, const QString &device = QStringLiteral("场地1号手机"));

private:
    YardAnswer send(const QByteArray &verb, const QString &path, const QByteArray &body);

    QUrl m_base;
    QString m_token;
    QNetworkAccessManager m_network;
};

} // namespace tesvane::test
