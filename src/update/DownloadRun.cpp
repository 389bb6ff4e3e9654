#include "DownloadRun.h"

#include "HttpFetch.h"
#include "UpdateList.h"
#include "UpdateNames.h"
#include "UpdateTexts.h"
#include "UpdateUi.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

DownloadResult DownloadRun::downloadfiles()
{
    DownloadResult result;
    if (!m_ui.askToUpdate(texts::question))
        return result;

    const UpdateList list = UpdateList::parse(m_list);
    const QStringList sections = list.sectionNames();
    const int total = sections.size();
    m_ui.startProgress(total);
    HttpFetch http(m_settings.timeoutMs);
    http.setCancelled(m_cancelled);
    const QString programFolder = m_settings.programFolder() + QLatin1Char('/');
    const QString updateFolder = m_settings.updateFolder() + QLatin1Char('/');

    auto fetch = [&](const QString &name, const QString &sha256) {
        const FetchResult fetched = http.fetchFile(HttpFetch::fileUrl(m_settings.baseUrl, name),
                                                   updateFolder + name, sha256.toLatin1());
        if (fetched.hashMismatch)
            m_ui.showStatus(texts::hashMismatch(name));
        else if (!fetched.ok)
            m_ui.showStatus(texts::downloadFailed(name, fetched.error));
        return fetched;
    };
    auto stepTo = [&](int done) {
        m_ui.setProgress(done);
        m_ui.showStatus(texts::progress(total, done));
    };

    for (int i = 0; i < total; ++i) {
        if (m_cancelled && m_cancelled())
            return {};
        const QString &section = sections[i];
        const QString sha256 = list.value(section, QStringLiteral("sha256")).trimmed();
        if (section == mainSection) {
            const QString name = list.value(section, QStringLiteral("filename"),
                                            m_settings.programFileName());
            if (!isSafeFileName(name)) {
                m_ui.showStatus(texts::unsafeName(name));
                m_ui.showStatus(texts::mainFileFailed(name));
                return {};
            }
            if (!isSha256Text(sha256)) {
                QFile::remove(updateFolder + name);
                m_ui.showStatus(texts::noHash(name));
                m_ui.showStatus(texts::mainFileFailed(name));
                return {};
            }
            if (!fetch(name, sha256).ok) {
                m_ui.showStatus(texts::mainFileFailed(name));
                return {};
            }
#ifndef Q_OS_WIN
            // The new program must be startable after the move.
            QFile::setPermissions(updateFolder + name,
                                  QFile::permissions(updateFolder + name) | QFile::ExeOwner
                                      | QFile::ExeGroup | QFile::ExeOther);
#endif
            result.mainFileArrived = true;
            result.mainProgramPath = programFolder + name;
            stepTo(i + 1);
            continue;
        }

        if (!isSafeFileName(section)) {
            m_ui.showStatus(texts::unsafeName(section));
            continue;
        }
        const QFileInfo local(programFolder + section);
        if (local.exists()) {
            const auto date =
                readListDate(list.value(section, QStringLiteral("datetime"), QStringLiteral("1900-1-1")));
            if (!date) {
                m_ui.showStatus(texts::badDate(section));
                continue;
            }
            // Only a list date later than the local file's time brings a new copy.
            if (date->startOfDay() <= local.lastModified()) {
                stepTo(i + 1);
                continue;
            }
        }
        if (!isSha256Text(sha256)) {
            QFile::remove(updateFolder + section);
            m_ui.showStatus(texts::noHash(section));
        } else if (fetch(section, sha256).notCreated) {
            // Like a section that names a folder the update folder lacks:
            // skipped without a progress step.
            continue;
        }
        stepTo(i + 1);
    }
    QFile::remove(m_settings.listFile());
    return result;
}

} // namespace tesvane::update
