#include "DownloadRun.h"

#include "HttpFetch.h"
#include "UpdateList.h"
#include "UpdateNames.h"
#include "UpdateTexts.h"
#include "UpdateUi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tesvane::update {

namespace {

const QString mainSection = QStringLiteral("mainfile");

bool isSha256Text(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(text).hasMatch();
}

} // namespace

DownloadRun::DownloadRun(UpdateSettings settings, QByteArray verifiedList, UpdateUi &ui)
    : m_settings(std::move(settings)), m_list(std::move(verifiedList)), m_ui(ui)
{
}

std::optional<QDate> DownloadRun::readListDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// Empties the update folder but for the list: what is left there would be
// installed with the next update.
bool cleanUpdateFolder(const UpdateSettings &settings)
{
    const QFileInfo listFile(settings.listFile());
    bool clean = true;
    const QFileInfoList entries = QDir(settings.updateFolder())
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry == listFile)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            clean = QDir(entry.filePath()).removeRecursively() && clean;
        else
            clean = QFile::remove(entry.filePath()) && clean;
    }
    return clean;
}

// Decides which listed files this computer needs, before anything is
// fetched: an unsafe name, or a needed file without a hash, stops the
// update before it starts.
std::optional<DownloadStop> planFiles(const UpdateList &list, const UpdateSettings &settings, UpdateUi &ui,
                              QList<NeededFile> *needed)
{
    const QString programFolder = settings.programFolder() + QLatin1Char('/');
    for (const QString &section : list.sectionNames()) {
        const bool main = section == mainSection;
        const QString name = main ? list.value(section, QStringLiteral("filename"), settings.programFileName())
                                  : section;
        if (!isSafeFileName(name))
            return DownloadStop{name, texts::reasons::unsafeName};
        const QFileInfo local(programFolder + name);
        if (!main && local.exists()) {
            const auto date = DownloadRun::readListDate(
                list.value(section, QStringLiteral("datetime"), QStringLiteral("1900-1-1")));
            if (!date) {
                ui.showStatus(texts::badDate(name));
                continue;
            }
            // Only a list date later than the local file's time brings a new copy.
            if (date->startOfDay() <= local.lastModified())
                continue;
        }
        const QString sha256 = list.value(section, QStringLiteral("sha256")).trimmed();
        if (!isSha256Text(sha256))
            return DownloadStop{name, texts::reasons::noHash};
        needed->append({name, sha256, main});
    }
    if (std::none_of(needed->cbegin(), needed->cend(), [](const NeededFile &file) { return file.main; }))
        return DownloadStop{settings.programFileName(), texts::reasons::noMainFile};
    return std::nullopt;
}

} // namespace

std::optional<DownloadStop> DownloadRun::fetchFiles(const QList<NeededFile> &files, DownloadResult *result)
{
    const QString updateFolder = m_settings.updateFolder() + QLatin1Char('/');
    const int total = int(files.size());
    int arrived = 0;
    m_ui.startProgress(total);
    HttpFetch http(m_settings.timeoutMs);
    http.setCancelled(m_cancelled);
    for (const NeededFile &file : files) {
        if (m_cancelled && m_cancelled())
            return DownloadStop{file.name, texts::reasons::cancelled};
        const QString target = updateFolder + file.name;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return DownloadStop{file.name, texts::reasons::noFolder};
        const FetchResult fetched = http.fetchFile(HttpFetch::fileUrl(m_settings.baseUrl, file.name),
                                                   target, file.sha256.toLatin1());
        if (!fetched.ok)
            return DownloadStop{file.name, fetched.hashMismatch ? texts::reasons::hashMismatch
                                                        : texts::reasons::downloadFailed(fetched.error)};
        if (file.main) {
#ifndef Q_OS_WIN
            // The new program must be startable after the move.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner
                                              | QFile::ExeGroup | QFile::ExeOther);
#endif
            result->mainProgramPath = m_settings.programFolder() + QLatin1Char('/') + file.name;
        }
        ++arrived;
        m_ui.setProgress(arrived);
        m_ui.showStatus(texts::progress(total, arrived));
    }
    return std::nullopt;
}

DownloadResult DownloadRun::downloadfiles()
{
    if (!m_ui.askToUpdate(texts::question))
        return {};

    DownloadResult result;
    QList<NeededFile> needed;
    std::optional<DownloadStop> stop = planFiles(UpdateList::parse(m_list), m_settings, m_ui, &needed);
    // Only this run's files may wait in the update folder.
    if (!stop && !cleanUpdateFolder(m_settings))
        stop = DownloadStop{QDir::toNativeSeparators(m_settings.updateFolder()), texts::reasons::notCleaned};
    if (!stop)
        stop = fetchFiles(needed, &result);
    if (stop) {
        // Whole or nothing: what did arrive is not installed.
        cleanUpdateFolder(m_settings);
        m_ui.showStatus(texts::stopped(stop->name, stop->reason));
        return {};
    }
    QFile::remove(m_settings.listFile());
    result.complete = true;
    return result;
}

} // namespace tesvane::update
