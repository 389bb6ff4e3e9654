#pragma once

#include "UpdateSettings.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tesvane::update {

class UpdateUi;

// One file of the list that this computer needs.
struct NeededFile
{
    QString name; // relative to the program folder and to the base address
    QString sha256;
    bool main = false;
};

// Why a download run stopped: the file and the reason, for the status text.
struct DownloadStop
{
    QString name;
    QString reason;
};

struct DownloadResult
{
    // Every needed file arrived and matched its hash, the main program file
    // among them; only then may the update be installed.
    bool complete = false;
    QString mainProgramPath; // program folder + the list's "filename"
};

// The download run of a verified update list: asks for consent, then fetches
// the main program file and every other listed file that is missing beside
// the program or older than the list's date, each checked against its
// SHA-256, into the same place below the update folder (sub-folders
// included). Whole or nothing: when a needed file cannot be had (an unsafe
// name, no hash, a failed download, a wrong hash) the run stops, the update
// folder is emptied but for the list, and the status names the file and the
// reason. Runs in whatever thread calls it (it makes its own network manager
// there).
class DownloadRun
{
public:
    DownloadRun(UpdateSettings settings, QByteArray verifiedList, UpdateUi &ui);

    // Ends the run early when it returns true (checked between and during
    // downloads).
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    DownloadResult downloadfiles();

    // A "datetime" value: year-month-day joined by "-", one or two digits for
    // month and day.
    static std::optional<QDate> readListDate(const QString &text);

private:
    // Fetches the files into the update folder, in order, until one fails.
    std::optional<DownloadStop> fetchFiles(const QList<NeededFile> &files, DownloadResult *result);

    UpdateSettings m_settings;
    QByteArray m_list;
    UpdateUi &m_ui;
    std::function<bool()> m_cancelled;
};

} // namespace tesvane::update
