#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace tesvane::yard {

// Slows down guessing: an address that gave maxFailures wrong codes or
// tokens within the last second is refused until that second has passed.
class TryLimit
{
public:
    static constexpr int maxFailures = 3;
    static constexpr qint64 windowMs = 1000;

    // Whether the address may try now (nowMs: a steady clock).
    bool mayTry(const QString &address, qint64 nowMs);
    void noteFailure(const QString &address, qint64 nowMs);

private:
    void forgetOld(QList<qint64> &times, qint64 nowMs) const;

    QHash<QString, QList<qint64>> m_failures;
};

} // namespace tesvane::yard
