#include "CommandLineUpdate.h"

#include "DownloadRun.h"
#include "ListSignature.h"
#include "ReplacementScript.h"
#include "UpdateCheck.h"
#include "UpdateTexts.h"
#include "UpdateUi.h"

namespace tesvane::update {

namespace {

class ConsoleUpdateUi : public UpdateUi
{
public:
    explicit ConsoleUpdateUi(FILE *out) : m_out(out) {}

    void showStatus(const QString &text) override { print(text); }
    void startProgress(int maximum) override
    {
        m_maximum = maximum;
        setProgress(0);
    }
    void setProgress(int position) override
    {
        print(QStringLiteral("进度 %1/%2").arg(position).arg(m_maximum));
    }
    // The command line's flag is the consent.
    bool askToUpdate(const QString &) override { return true; }

    void print(const QString &text)
    {
        std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), m_out);
        std::fflush(m_out);
    }

private:
    FILE *m_out;
    int m_maximum = 0;
};

} // namespace

int runCommandLineUpdate(const UpdateSettings &settings, double programVersion,
                         const QString &scriptFolder, qint64 processId, FILE *out)
{
    ConsoleUpdateUi console(out);
    if (settings.installedByPackage) {
        console.print(texts::packageManaged);
        return 1;
    }
    if (settings.baseUrl.trimmed().isEmpty()) {
        console.print(texts::noServer(settings.settingsFile));
        return 2;
    }
    if (settings.publicKey.trimmed().isEmpty()) {
        console.print(texts::noPublicKey);
        return 2;
    }
    if (!isPublicKeyText(settings.publicKey)) {
        console.print(texts::badPublicKey);
        return 2;
    }

    UpdateChecker checker(settings, programVersion, console);
    if (!checker.checkupdate())
        return 1;
    DownloadRun run(settings, checker.verifiedList(), console);
    const DownloadResult result = run.downloadfiles();
    if (!result.complete)
        return 1;

    ReplacementPaths paths = replacementPaths(settings, result.mainProgramPath, processId);
    paths.startNewProgram = false;
    const QString error = writeAndStartReplacement(scriptFolder, paths);
    if (!error.isEmpty()) {
        console.print(error);
        return 1;
    }
    console.print(QStringLiteral("更新已下载，程序结束后将安装到 %1").arg(paths.programFolder));
    return 0;
}

} // namespace tesvane::update
