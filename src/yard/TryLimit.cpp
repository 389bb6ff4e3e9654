#include "TryLimit.h"

namespace tesvane::yard {

void TryLimit::forgetOld(QList<qint64> &times, qint64 nowMs) const
{
    while (!times.isEmpty() && nowMs - times.first() >= windowMs)
        times.removeFirst();
}

bool TryLimit::mayTry(const QString &address, qint64 nowMs)
{
    auto found = m_failures.find(address);
    if (found == m_failures.end())
        return true;
    forgetOld(*found, nowMs);
    if (found->isEmpty()) {
        m_failures.erase(found);
        return true;
    }
    return found->size() < maxFailures;
}

void TryLimit::noteFailure(const QString &address, qint64 nowMs)
{
    QList<qint64> &times = m_failures[address];
    forgetOld(times, nowMs);
    times.append(nowMs);
}

} // namespace tesvane::yard
