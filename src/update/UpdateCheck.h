#pragma once

#include "UpdateSettings.h"

#include <QByteArray>
#include <functional>

namespace tesvane::update {

class UpdateUi;

// The update check: fetches the signed update list, keeps it as
// "prod____.ini" in the update folder and compares its version with the
// program's. Failures end as a status text; nothing else is changed.
class UpdateChecker
{
public:
    UpdateChecker(UpdateSettings settings, double programVersion, UpdateUi &ui);

    // Ends a running fetch early (checked a few times a second).
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    // True when the server offers a higher version than the program's.
    bool checkupdate();

    // The verified list of the last check that returned true.
    QByteArray verifiedList() const { return m_list; }

private:
    bool fail(const QString &status);

    UpdateSettings m_settings;
    double m_programVersion;
    UpdateUi &m_ui;
    QByteArray m_list;
    std::function<bool()> m_cancelled;
};

} // namespace tesvane::update
