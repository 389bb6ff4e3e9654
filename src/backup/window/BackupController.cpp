#include "BackupController.h"

#include "RestoreDialog.h"
#include "backup/BackupNames.h"
#include "backup/BackupSettings.h"
#include "backup/Restore.h"
#include "data/ConnectionRegistry.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QtConcurrent>

namespace tesvane::backup {

namespace {

const QString dateShown = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// At start-up a backup is due when the newest is older than this.
constexpr qint64 dueAfterSeconds = 24 * 60 * 60;

} // namespace

BackupController::BackupController(const data::DatabaseOptions &database, const BackupPlace &place,
                                   QObject *parent)
    : QObject(parent),
      m_database(database),
      m_place(place),
      m_watch(database.isFile() ? database.path : QString()),
      m_chooser([](QWidget *window, const QList<BackupEntry> &backups) {
          return RestoreDialog::choose(window, backups);
      })
{
    connect(&m_running, &QFutureWatcher<BackupOutcome>::finished, this, &BackupController::finish);
}

BackupController::~BackupController()
{
    m_running.waitForFinished();
}

void BackupController::setWindow(QWidget *window, QLabel *statusPanel)
{
    m_window = window;
    m_status = statusPanel;
}

bool BackupController::keepsFileBackups() const
{
    return m_database.isFile();
}

bool BackupController::startIfDue(const QDateTime &now)
{
    if (!keepsFileBackups() || isRunning())
        return false;
    const auto newest = newestBackupTime(m_place.databasePath, m_place.folder);
    if (newest && newest->secsTo(now) < dueAfterSeconds)
        return false;
    start();
    return true;
}

bool BackupController::backupNow()
{
    if (!keepsFileBackups()) {
        ui::Messages::info(m_window, serverBackupNotice);
        return false;
    }
    if (isRunning())
        return false; // the running one is as new as this one would be
    start();
    return true;
}

void BackupController::start()
{
    showStatus(runningText);
    const BackupPlace place = m_place;
    m_running.setFuture(QtConcurrent::run(
        [place] { return backupToFolder(place, QDateTime::currentDateTime()); }));
}

void BackupController::finish()
{
    const BackupOutcome outcome = m_running.result();
    if (outcome.ok())
        showStatus(doneText.arg(QDir::toNativeSeparators(outcome.path)));
    else
        showStatus(failedText.arg(outcome.error), outcome.error);
    emit backupEnded(outcome.ok());
}

void BackupController::showStatus(const QString &text, const QString &detail)
{
    if (!m_status)
        return;
    m_status->setText(text);
    // The panel is narrow; the whole text shows on hovering.
    m_status->setToolTip(detail.isEmpty() ? text : detail);
}

void BackupController::restore()
{
    if (!keepsFileBackups()) {
        ui::Messages::info(m_window, serverBackupNotice);
        return;
    }
    QList<BackupEntry> backups;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        backups = listBackups(m_place.databasePath, m_place.folder);
        QApplication::restoreOverrideCursor();
    }
    if (backups.isEmpty()) {
        ui::Messages::info(m_window, QStringLiteral("备份文件夹“%1”里还没有备份。")
                                         .arg(QDir::toNativeSeparators(m_place.folder)));
        return;
    }
    const QString chosen = m_chooser(m_window, backups);
    for (const BackupEntry &entry : std::as_const(backups)) {
        if (!chosen.isEmpty() && entry.file.path == chosen) {
            restoreFrom(entry.file);
            return;
        }
    }
}

bool BackupController::restoreFrom(const BackupFile &backup)
{
    // The kept copy is named after this moment, as the question says.
    const QDateTime now = QDateTime::currentDateTime();
    const QString kept = keptFileName(m_place.databasePath, now);
    if (!ui::Messages::question(
            m_window, QStringLiteral("确定要把数据库恢复到 %1 的备份吗？\n当前数据库将另存为“%2”。")
                          .arg(backup.taken.toString(dateShown), kept)))
        return false;
    // A backup still running reads the file that is about to be replaced.
    m_running.waitForFinished();

    // Every connection of the program lets go of the file, the windows'
    // and the workers' alike, and comes back on the restored one.
    data::ConnectionRegistry &connections = data::ConnectionRegistry::instance();
    const QString stuck = connections.suspendAll();
    m_watch.pause();
    RestoreOutcome outcome;
    if (stuck.isEmpty())
        outcome = restoreDatabase(m_place.databasePath, backup.path, now);
    else
        outcome.error = QStringLiteral("无法恢复：本程序的一个数据库连接无法关闭，数据库没有改动。"
                                       "请重新启动程序后再恢复。\n\n详情：%1")
                            .arg(stuck);
    const QString reopenError = connections.reopenAll();
    m_watch.resume(outcome.ok());
    if (m_afterRestore)
        m_afterRestore();

    if (!outcome.ok()) {
        ui::Messages::warning(m_window, outcome.error + (reopenError.isEmpty() ? QString()
                                                          : QStringLiteral("\n\n") + reopenError));
        return false;
    }
    if (!reopenError.isEmpty()) {
        ui::Messages::error(m_window, reopenError);
        return true;
    }
    QString text = QStringLiteral("已恢复到 %1 的备份。").arg(backup.taken.toString(dateShown));
    if (!outcome.keptPath.isEmpty())
        text += QStringLiteral("\n原数据库已保存为“%1”。").arg(QDir::toNativeSeparators(outcome.keptPath));
    ui::Messages::info(m_window, text);
    return true;
}

QString BackupController::backupAtExit()
{
    m_running.waitForFinished();
    const bool written = m_watch.sawWrites();
    // Closed, so that the last connection to end folds the log into the file.
    m_watch.pause();
    if (!keepsFileBackups() || !written)
        return {};
    // Here, not on a pool thread: the program waits for it either way.
    const BackupOutcome outcome = backupToFolder(m_place, QDateTime::currentDateTime());
    return outcome.ok() ? QString() : outcome.error;
}

} // namespace tesvane::backup
