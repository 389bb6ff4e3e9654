#include "HttpFetch.h"
#include "ProgramName.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <cerrno>

namespace tesvane::update {

HttpFetch::HttpFetch(int timeoutMs) : m_timeoutMs(timeoutMs) {}

QUrl HttpFetch::fileUrl(const QString &baseUrl, const QString &name)
{
    QUrl url(baseUrl);
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name, QUrl::DecodedMode);
    return url;
}

FetchResult HttpFetch::get(const QUrl &url, const Sink &sink)
{
    FetchResult result;
    if (!url.isValid() || (url.scheme() != QLatin1String("http")
                           && url.scheme() != QLatin1String("https"))) {
        result.error = QStringLiteral("无效的地址 %1").arg(url.toDisplayString());
        return result;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral(TESVANE_PROGRAM_NAME "-Update"));
    QNetworkReply *reply = m_manager.get(request);

    bool sinkRefused = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!sinkRefused && !sink(reply->readAll())) {
            sinkRefused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, reply, &QNetworkReply::abort);
    overall.start(m_overallLimitMs);
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, reply, [&] {
        if (m_cancelled && m_cancelled())
            reply->abort();
    });
    cancelPoll.start(200);
    if (!reply->isFinished())
        loop.exec();

    if (!sinkRefused && reply->bytesAvailable() > 0 && !sink(reply->readAll()))
        sinkRefused = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (sinkRefused)
        result.error = QStringLiteral("内容过大或无法写入");
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else if (status != 200)
        result.error = QStringLiteral("HTTP %1").arg(status);
    else
        result.ok = true;
    reply->deleteLater();
    return result;
}

FetchResult HttpFetch::fetchBytes(const QUrl &url, qint64 maxBytes)
{
    QByteArray body;
    FetchResult result = get(url, [&](const QByteArray &chunk) {
        if (body.size() + chunk.size() > maxBytes)
            return false;
        body += chunk;
        return true;
    });
    if (result.ok)
        result.body = body;
    return result;
}

FetchResult HttpFetch::fetchFile(const QUrl &url, const QString &path,
                                 const QByteArray &expectedSha256)
{
    FetchResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        QFile::remove(path);
        return result;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    result = get(url, [&](const QByteArray &chunk) {
        hash.addData(chunk);
        return file.write(chunk) == chunk.size();
    });
    if (result.ok && hash.result().toHex() != expectedSha256.toLower()) {
        result.ok = false;
        result.hashMismatch = true;
        result.error = QStringLiteral("SHA-256");
    }
    // QSaveFile::commit() does not notice a failed last flush (a full
    // disk) and would keep a cut-off file: flush first.
    errno = 0;
    if (result.ok && (!file.flush() || !file.commit())) {
        result.ok = false;
        result.error = errno != 0 ? qt_error_string(errno) : file.errorString();
    }
    if (!result.ok) {
        file.cancelWriting();
        QFile::remove(path);
    }
    return result;
}

} // namespace tesvane::update
