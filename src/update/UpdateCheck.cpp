#include "UpdateCheck.h"

#include "HttpFetch.h"
#include "ListSignature.h"
#include "UpdateList.h"
#include "UpdateTexts.h"
#include "UpdateUi.h"
#include "rules/NumberReading.h"

#include <QDir>
#include <QSaveFile>

namespace tesvane::update {

namespace {

// An update list is a few lines; anything far bigger is not one.
constexpr qint64 maxListBytes = 1024 * 1024;
constexpr qint64 maxSignatureBytes = 4096;

} // namespace

UpdateChecker::UpdateChecker(UpdateSettings settings, double programVersion, UpdateUi &ui)
    : m_settings(std::move(settings)), m_programVersion(programVersion), m_ui(ui)
{
}

bool UpdateChecker::fail(const QString &status)
{
    m_ui.showStatus(status);
    return false;
}

bool UpdateChecker::checkupdate()
{
    m_list.clear();
    if (m_settings.baseUrl.trimmed().isEmpty())
        return fail(texts::noBaseUrl);
    // Without a key nothing could be verified, so nothing is fetched.
    if (m_settings.publicKey.trimmed().isEmpty())
        return fail(texts::noPublicKey);
    if (!isPublicKeyText(m_settings.publicKey))
        return fail(texts::badPublicKey);
    if (!QDir().mkpath(m_settings.updateFolder()))
        return fail(texts::folderError(QDir::toNativeSeparators(m_settings.updateFolder())));

    HttpFetch http(m_settings.timeoutMs);
    // A server that trickles its answer must not keep the check going.
    http.setOverallLimit(3 * m_settings.timeoutMs);
    if (m_cancelled)
        http.setCancelled(m_cancelled);
    const FetchResult list = http.fetchBytes(
        HttpFetch::fileUrl(m_settings.baseUrl, QStringLiteral("update.txt")), maxListBytes);
    if (!list.ok)
        return fail(texts::withdrawn);
    const FetchResult signature = http.fetchBytes(
        HttpFetch::fileUrl(m_settings.baseUrl, QStringLiteral("update.txt.sig")),
        maxSignatureBytes);
    if (!signature.ok)
        return fail(texts::noSignature);
    switch (checkListSignature(list.body, signature.body, m_settings.publicKey)) {
    case SignatureCheck::Valid:
        break;
    case SignatureCheck::BadKey:
        return fail(texts::badPublicKey);
    case SignatureCheck::BadSignature:
        return fail(texts::badSignature);
    }

    // flush() before commit(): commit() misses a failed last flush.
    QSaveFile listFile(m_settings.listFile());
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list.body) != list.body.size()
        || !listFile.flush() || !listFile.commit())
        return fail(texts::listWriteError(listFile.errorString()));

    const QString versionText =
        UpdateList::parse(list.body).value(QStringLiteral("mainfile"), QStringLiteral("version"));
    const double offered = rules::readNumber(versionText).value_or(-1);
    if (m_programVersion >= offered)
        return fail(texts::upToDate);
    m_list = list.body;
    return true;
}

} // namespace tesvane::update
