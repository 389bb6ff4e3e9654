#include "ProcessAlive.h"

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace tesvane::backup {

bool processRunning(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // Signal 0 only asks whether the process exists.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace tesvane::backup
