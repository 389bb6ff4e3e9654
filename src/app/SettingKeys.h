#pragma once

#include "compare/CompareChoices.h"
#include "data/SqlDialect.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace tesvane::app {

// One entry of the settings file (--config, or the per-user file): its key,
// the value used when the file does not set it, and what it is for.
struct SettingKey
{
    QString name;
    QVariant fallback;
    const char *meaning;

    QVariant read(const QSettings &settings) const { return settings.value(name, fallback); }
};

// Every key the program reads, in one table.
namespace settingKeys {
inline const SettingKey databaseDriver{QStringLiteral("database/driver"), data::sqliteDriver,
                                       "the Qt SQL driver: QSQLITE (a file) or QPSQL (a server)"};
inline const SettingKey databaseHost{QStringLiteral("database/host"), QString(),
                                     "the database server's host name (server only)"};
inline const SettingKey databasePort{QStringLiteral("database/port"), 0,
                                     "the server's port; 0 is the driver's default (server only)"};
inline const SettingKey databaseUser{QStringLiteral("database/user"), QString(),
                                     "the user name on the server (server only)"};
inline const SettingKey databasePassword{QStringLiteral("database/password"), QStringLiteral("p2ve4rk"),
                                         "the password on the server (server only)"};
inline const SettingKey databaseBusyTimeout{QStringLiteral("database/busy-timeout-ms"),
                                            data::sqliteoptions::busyTimeoutMs,
                                            "how long a save waits for another window, command or "
                                            "program that is saving, in milliseconds"};
inline const SettingKey updateBaseUrl{QStringLiteral("update/base-url"), QString(),
                                      "the address of the update server; empty: no update check"};
inline const SettingKey updatePublicKey{QStringLiteral("update/public-key"), QString(),
                                        "the key (base64) that signs the update list"};
inline const SettingKey backupFolder{QStringLiteral("backup/folder"), QString(),
                                     "where backups go; empty: \"backups\" beside the database, "
                                     "a relative folder is taken from the database's folder"};
inline const SettingKey backupKeep{QStringLiteral("backup/keep"), QVariant(),
                                   "how many backups are kept; unset: the backup's own default"};
// A group: one entry per set of titles (a digest of them).
inline const SettingKey importMappings{QStringLiteral("import-mappings"), QVariant(),
                                       "column mappings chosen in 导入码单, per set of titles"};
// A group, read and written by compare::CompareChoices.
inline const SettingKey scaleCompareChoices{compare::CompareChoices::group, QVariant(),
                                            "the scales ticked and the price basis chosen last "
                                            "in 材积对照"};
} // namespace settingKeys

} // namespace tesvane::app
