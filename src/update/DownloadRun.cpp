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

// One file of the list that this computer needs.
struct NeededFile
{
    QString name; // relative to the program folder and to the base address
    QString sha256;
    bool main = false;
};

// Why a run stops: the file and the reason, for the status text.
struct Stop
{
    QString name;
    QString reason;
};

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

} // namespace

DownloadResult DownloadRun::downloadfiles()
{
    DownloadResult result;
    if (!m_ui.askToUpdate(texts::question))
        return result;

    const UpdateList list = UpdateList::parse(m_list);
    const QString programFolder = m_settings.programFolder() + QLatin1Char('/');
    const QString updateFolder = m_settings.updateFolder() + QLatin1Char('/');

    // Which files are needed is decided before anything is fetched: a name
    // that is unsafe or a needed file without a hash stops the update
    // before it starts.
    QList<NeededFile> needed;
    std::optional<Stop> stop;
    for (const QString &section : list.sectionNames()) {
        const QString sha256 = list.value(section, QStringLiteral("sha256")).trimmed();
        const bool main = section == mainSection;
        const QString name = main ? list.value(section, QStringLiteral("filename"),
                                               m_settings.programFileName())
                                  : section;
        if (!isSafeFileName(name)) {
            stop = Stop{name, texts::reasons::unsafeName};
            break;
        }
        const QFileInfo local(programFolder + name);
        if (!main && local.exists()) {
            const auto date =
                readListDate(list.value(section, QStringLiteral("datetime"), QStringLiteral("1900-1-1")));
            if (!date) {
                m_ui.showStatus(texts::badDate(name));
                continue;
            }
            // Only a list date later than the local file's time brings a new copy.
            if (date->startOfDay() <= local.lastModified())
                continue;
        }
        if (!isSha256Text(sha256)) {
            stop = Stop{name, texts::reasons::noHash};
            break;
        }
        needed.append({name, sha256, main});
    }
    const auto mainFile = std::find_if(needed.cbegin(), needed.cend(),
                                       [](const NeededFile &file) { return file.main; });
    if (!stop && mainFile == needed.cend())
        stop = Stop{m_settings.programFileName(), texts::reasons::noMainFile};

    // Only this run's files may wait in the update folder.
    if (!stop && !cleanUpdateFolder(m_settings))
        stop = Stop{QDir::toNativeSeparators(m_settings.updateFolder()), texts::reasons::notCleaned};

    const int total = int(needed.size());
    int arrived = 0;
    if (!stop)
        m_ui.startProgress(total);
    HttpFetch http(m_settings.timeoutMs);
    http.setCancelled(m_cancelled);
    for (const NeededFile &file : std::as_const(needed)) {
        if (stop)
            break;
        if (m_cancelled && m_cancelled()) {
            stop = Stop{file.name, texts::reasons::cancelled};
            break;
        }
        const QString target = updateFolder + file.name;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            stop = Stop{file.name, texts::reasons::noFolder};
            break;
        }
        const FetchResult fetched = http.fetchFile(HttpFetch::fileUrl(m_settings.baseUrl, file.name),
                                                   target, file.sha256.toLatin1());
        if (!fetched.ok) {
            stop = Stop{file.name, fetched.hashMismatch ? texts::reasons::hashMismatch
                                                        : texts::reasons::downloadFailed(fetched.error)};
            break;
        }
        if (file.main) {
#ifndef Q_OS_WIN
            // The new program must be startable after the move.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner
                                              | QFile::ExeGroup | QFile::ExeOther);
#endif
            result.mainProgramPath = programFolder + file.name;
        }
        ++arrived;
        m_ui.setProgress(arrived);
        m_ui.showStatus(texts::progress(total, arrived));
    }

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
