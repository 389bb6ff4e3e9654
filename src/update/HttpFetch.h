#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>

namespace tesvane::update {

struct FetchResult
{
    bool ok = false;
    QString error; // why it failed, for the status text
    QByteArray body; // fetchBytes only
    bool hashMismatch = false; // fetchFile: arrived, but not the listed file
};

// Blocking HTTP(S) GETs for the update, each bounded in time: a request that
// receives nothing for timeoutMs ends as failed, and no request lasts longer
// than the overall limit. Create and use it in one thread; it has its own
// network manager, so the worker thread never shares the window's.
class HttpFetch
{
public:
    explicit HttpFetch(int timeoutMs);

    // No request lasts longer than this (default 30 minutes, for big files).
    void setOverallLimit(int ms) { m_overallLimitMs = ms; }

    // Ends running and later requests early (checked a few times a second).
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    // The whole body, at most maxBytes long.
    FetchResult fetchBytes(const QUrl &url, qint64 maxBytes);

    // Writes the body to path through a temporary file that is renamed only
    // when the whole file arrived and its SHA-256 equals expectedSha256 (hex).
    // On any failure no file of that name is left at path, not even an
    // older one.
    FetchResult fetchFile(const QUrl &url, const QString &path, const QByteArray &expectedSha256);

    // baseUrl followed by a relative name; the name's characters are
    // percent-encoded where a URL needs it, so "#" or "?" stay in the path.
    static QUrl fileUrl(const QString &baseUrl, const QString &name);

private:
    using Sink = std::function<bool(const QByteArray &chunk)>;
    FetchResult get(const QUrl &url, const Sink &sink);

    QNetworkAccessManager m_manager;
    int m_timeoutMs;
    int m_overallLimitMs = 30 * 60 * 1000;
    std::function<bool()> m_cancelled;
};

} // namespace tesvane::update
