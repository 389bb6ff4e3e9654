#include "PairingCode.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tesvane::yard {

namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QString urlSafe(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Constant time, so a wrong code's timing tells nothing about the right one.
bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        difference |= static_cast<unsigned char>(x[i] ^ y[i]);
    return difference == 0;
}

} // namespace

PairingCode::PairingCode(const QDateTime &now)
{
    renew(now);
}

QString PairingCode::current(const QDateTime &now)
{
    if (m_issued.secsTo(now) >= validSeconds)
        renew(now);
    return m_code;
}

bool PairingCode::take(const QString &code, const QDateTime &now)
{
    if (m_issued.secsTo(now) >= validSeconds) {
        renew(now);
        return false;
    }
    if (!sameText(code, m_code))
        return false;
    renew(now);
    return true;
}

void PairingCode::renew(const QDateTime &now)
{
    // 96 bits: with a few tries a second nobody guesses it in ten minutes.
    m_code = urlSafe(randomBytes(12));
    m_issued = now;
}

QString newToken()
{
    return urlSafe(randomBytes(32));
}

QString tokenHash(const QString &token)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace tesvane::yard
