#pragma once

#include <QMutex>
#include <QString>
#include <optional>

namespace tesvane::update {

// The restart flag and the main program path, shared between the download
// worker (raises) and the window's timer (takes). The path is stored under
// the same lock as the flag, so whoever sees the flag sees the path.
class RestartRequest
{
public:
    void raise(const QString &mainProgramPath)
    {
        QMutexLocker lock(&m_mutex);
        m_path = mainProgramPath;
        m_raised = true;
    }

    // Lowers a raised flag and returns the path; empty when it was down.
    std::optional<QString> take()
    {
        QMutexLocker lock(&m_mutex);
        if (!m_raised)
            return std::nullopt;
        m_raised = false;
        return m_path;
    }

    bool isRaised() const
    {
        QMutexLocker lock(&m_mutex);
        return m_raised;
    }

private:
    mutable QMutex m_mutex;
    bool m_raised = false;
    QString m_path;
};

} // namespace tesvane::update
