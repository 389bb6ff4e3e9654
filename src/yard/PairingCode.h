#pragma once

#include <QDateTime>
#include <QString>

namespace tesvane::yard {

// The one-time code of the pairing address. It is good for ten minutes
// and for one pairing; then a new one takes its place. The code lives only
// in the server's memory.
class PairingCode
{
public:
    static constexpr qint64 validSeconds = 10 * 60;

    explicit PairingCode(const QDateTime &now = QDateTime::currentDateTimeUtc());

    // The current code; a fresh one first when it has expired.
    QString current(const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Takes the code for one pairing: true when it is the current one and
    // still valid; then a fresh code replaces it.
    bool take(const QString &code, const QDateTime &now = QDateTime::currentDateTimeUtc());

private:
    void renew(const QDateTime &now);

    QString m_code;
    QDateTime m_issued;
};

// A phone's token: 256 random bits, as URL-safe Base64.
QString newToken();
// What the database keeps of a token: its SHA-256, hex.
QString tokenHash(const QString &token);

} // namespace tesvane::yard
