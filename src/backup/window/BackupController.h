#pragma once

#include "backup/BackupList.h"
#include "backup/BackupWriter.h"
#include "backup/WriteWatch.h"
#include "data/Connection.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QWidget;

namespace tesvane::backup {

// The program's side of backups: automatic backups at start-up and at the
// end of a run, 立即备份 and 恢复… from the main window. Backups run on a
// worker thread with their own connection; their progress and result go to a
// status bar panel. A restore closes every connection of the program (see
// data/ConnectionRegistry.h), swaps the database and opens them again.
class BackupController : public QObject
{
    Q_OBJECT
public:
    // Starts watching the database for writes, so that the end of the run
    // knows whether a backup is due.
    BackupController(const data::DatabaseOptions &database, const BackupPlace &place,
                     QObject *parent = nullptr);
    ~BackupController() override;

    // Where messages and the status text go (both may be destroyed first).
    void setWindow(QWidget *window, QLabel *statusPanel);
    // Run after a restore, with the connections open again: windows re-read.
    void setAfterRestore(std::function<void()> refresh) { m_afterRestore = std::move(refresh); }

    // Picks the backup to restore from the list; returns its path or an empty
    // text when the user cancels. The default shows the restore list.
    using Chooser = std::function<QString(QWidget *parent, const QList<BackupEntry> &backups)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    bool keepsFileBackups() const;
    bool isRunning() const { return m_running.isRunning(); }

    // At start-up: backs up when the newest backup is older than a day (or
    // there is none). Returns whether a backup started.
    bool startIfDue(const QDateTime &now);
    // 立即备份. Returns whether a backup started.
    bool backupNow();
    // 恢复…: list, choose, confirm, restore, reopen.
    void restore();
    // The restore after the choice: confirmation naming the date, then the
    // swap. Returns true when the database was replaced.
    bool restoreFrom(const BackupFile &backup);

    // After the main window closed: waits for a running backup, then backs
    // up when anything was written in this run. Returns the failure, or an
    // empty text.
    QString backupAtExit();

    static inline const QString runningText = QStringLiteral("正在备份…");
    static inline const QString doneText = QStringLiteral("已备份到 %1");
    static inline const QString failedText = QStringLiteral("备份失败：%1");

signals:
    // A backup that this controller started has ended (ok or not).
    void backupEnded(bool ok);

private:
    void start();
    void finish();
    void showStatus(const QString &text, const QString &detail = {});

    data::DatabaseOptions m_database;
    BackupPlace m_place;
    WriteWatch m_watch;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_status;
    std::function<void()> m_afterRestore;
    Chooser m_chooser;
    QFutureWatcher<BackupOutcome> m_running;
};

} // namespace tesvane::backup
