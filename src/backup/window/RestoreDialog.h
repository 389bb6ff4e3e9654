#pragma once

#include "backup/BackupList.h"

#include <QDialog>

class QDialogButtonBox;
class QTableWidget;

namespace tesvane::backup {

// The list of backups to restore from: date, size, orders and lines, newest
// first. A backup that cannot be read is listed but cannot be chosen.
class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    RestoreDialog(const QList<BackupEntry> &backups, QWidget *parent = nullptr);

    // The path of the selected backup, or empty.
    QString selectedPath() const;

    // Shows the list modally; the chosen path, or empty when cancelled.
    static QString choose(QWidget *parent, const QList<BackupEntry> &backups);

    QTableWidget *list = nullptr;
    QDialogButtonBox *buttons = nullptr;

private:
    void updateButtons();

    QList<BackupEntry> m_backups;
};

} // namespace tesvane::backup
