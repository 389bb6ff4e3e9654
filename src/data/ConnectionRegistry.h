#pragma once

#include "Connection.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace tesvane::data {

// Every connection the program holds on the order database, in one place.
// A restore needs the file to itself: it suspends them all, swaps the file
// and reopens them all, under the names and handles the windows keep.
//
// Connections join by how they are opened, never by hand:
// - openConnection (Connection.h) registers the connection it opens and
//   closeConnection removes it (the windows' connections, a command's);
// - openCopy opens a further connection like a registered one, for a window
//   that wants its own (the statistics window; its dialogs use that one);
// - a WorkerConnection is a copy for one worker thread while it lives.
//
// Use from the thread that opened the windows' connections (the GUI thread);
// WorkerConnection from any thread.
class ConnectionRegistry : public QObject
{
    Q_OBJECT
public:
    static ConnectionRegistry &instance();

    // Closes every registered connection, keeping its name and handles.
    // Emits aboutToSuspend first, then waits until every WorkerConnection has
    // ended (new ones wait until reopenAll). Returns an empty text, or which
    // connections SQLite could not close (statements left unfinalized); those
    // may still hold the file.
    QString suspendAll();
    // Opens every suspended connection again on the file now at its path,
    // then emits reopened. Returns an empty text or the distinct errors.
    QString reopenAll();
    bool isSuspended() const;

    // The registered connection names, for messages and tests.
    QStringList names() const;

signals:
    // Before any connection closes, on the suspending thread (connect
    // directly). Whatever keeps statements of its own on a registered
    // connection (a forward-only model, a prepared query, an sqlite3_stmt
    // stepped through the driver's handle) finalizes them here: SQLite
    // cannot close a connection that still has statements, and the restore
    // is then refused.
    void aboutToSuspend();
    // After reopenAll, whether or not every connection opened: re-read.
    void reopened();

private:
    ConnectionRegistry() = default;
};

// Opens connection `name` as a copy of the registered open connection
// `source` (same file and options) and registers it. Empty text on success;
// the caller ends it with closeConnection.
QString openCopy(const QString &source, const QString &name);

// A copy of a registered connection for the worker thread that creates it,
// closed and removed when the object ends. A restore waits for it to end;
// one created while a restore runs waits for the reopen.
class WorkerConnection
{
public:
    explicit WorkerConnection(const QString &source);
    ~WorkerConnection();
    WorkerConnection(const WorkerConnection &) = delete;
    WorkerConnection &operator=(const WorkerConnection &) = delete;

    // Empty when open, else the reason.
    QString error() const { return m_error; }
    QSqlDatabase db() const;

private:
    QString m_name;
    QString m_error;
};

} // namespace tesvane::data
