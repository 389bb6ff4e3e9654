#pragma once

#include "data/Connection.h"
#include "ui/Messages.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

class QWidget;

namespace tesvane::test {

// A real SQLite order database in a fresh temporary folder, opened under a
// connection name; removed again when the fixture ends.
class TempDatabase
{
public:
    explicit TempDatabase(const QString &connectionName = data::connections::mainWindow);
    ~TempDatabase();

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    QSqlDatabase db() const;

    // Opens a further connection (another window's) to the same file.
    QSqlDatabase openAnother(const QString &connectionName);

    // Runs a statement template (see data::sql) with positional values; fails
    // the calling test through the returned false.
    bool exec(const QString &statementTemplate, const QVariantList &values = {});
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString &statementTemplate, const QVariantList &values = {});

    // What a restore by hand does while the program runs: another (empty)
    // database moved over the file's name. False when that failed.
    bool replaceFile();

    // Inserts an order header and returns success.
    bool addOrder(const QString &kind, const QString &number, const QString &customer,
                  const QString &date = QStringLiteral("2026-12-01"),
                  const QString &handler = QStringLiteral("张三"),
                  const QString &species = QStringLiteral("樟子松"));

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
    QStringList m_others;
    QString m_error;
};

// Replaces every message box while it lives: records what would have been
// said and answers questions from a queue (OK when the queue is empty).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(bool ok) { m_answers.append(ok); }
    const QList<ui::ShownMessage> &messages() const { return m_messages; }
    QStringList texts() const;
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear() { m_messages.clear(); }

private:
    QList<ui::ShownMessage> m_messages;
    QList<bool> m_answers;
};

// Answers modal windows in turn while the code under test runs their event
// loops: each step gets the active modal widget and returns true once it
// has dealt with it. A step that leaves a modal window up for longer than
// `patience` fails the script: failure() says which step, and every modal
// window is closed so the code under test returns instead of hanging.
class ModalScript : public QObject
{
public:
    using Step = std::function<bool(QWidget *)>;
    explicit ModalScript(QList<Step> steps, int patienceMs = 10000);
    // Every step done, and no modal window left waiting after them.
    bool finished() const { return m_done == m_steps.size() && m_failure.isEmpty(); }
    // How many steps have dealt with their window so far.
    qsizetype stepsDone() const { return m_done; }
    // Empty unless a step kept a modal window waiting past the patience.
    QString failure() const { return m_failure; }

private:
    void tick();

    QList<Step> m_steps;
    qsizetype m_done = 0;
    int m_patienceMs;
    QElapsedTimer m_stalled; // runs while a modal window waits for its step
    bool m_inStep = false;   // a step that runs an event loop must not be re-entered
    QString m_failure;
    QTimer m_timer;
};

// A step for a modal window of class W: lets inspect look at it (QCOMPARE
// and QVERIFY may be used inside), then closes it.
template <class W>
ModalScript::Step closeAfter(std::function<void(W *)> inspect)
{
    return [inspect = std::move(inspect)](QWidget *modal) {
        auto *window = qobject_cast<W *>(modal);
        if (!window)
            return false;
        inspect(window);
        window->close();
        return true;
    };
}

// Answers the program's save-file questions with the given paths, in turn,
// and records which questions were asked.
class SaveAnswers
{
public:
    explicit SaveAnswers(QStringList paths);
    ~SaveAnswers();
    QStringList captions() const { return m_captions; }

private:
    QStringList m_paths;
    QStringList m_captions;
};

// A disk that fills up: while it lives, every write of this process that
// would make a file longer than `bytes` fails (EFBIG, with SIGXFSZ ignored),
// for root as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

private:
    bool m_lowered = false;
    unsigned long long m_oldLimit = 0; // rlim_t
};

// The same limit for a program the test starts:
// process.setChildProcessModifier(limitFileSizeInChild(bytes)).
std::function<void()> limitFileSizeInChild(qint64 bytes);

// Turns an open order database back into the layout before order numbers
// were unique (version 0, no unique index) and stores a second header,
// without lines, under `number`. False when a statement failed.
bool repeatNumberInOlderLayout(QSqlDatabase db, const QString &number);

// A database file as an older version of the program left it: the first
// layout, brought up to layout `version` by the real upgrade steps and no
// further, with one log order `number` of customer 鑫达木业 dated
// 2026-12-01 (two lines: 4 m × 20 cm × 3 and 6 m × 30 cm × 1; 4 pieces,
// 0.6006 m³, 720.72 yuan in all). Empty text, or why it could not be made.
QString makeOlderLayoutDatabase(const QString &path, int version, const QString &number);

// A model's rows as shown, one text a row with its cells joined by '|'.
QStringList modelRows(const QAbstractItemModel *model);

// Names the company on the system record, as sheets print it at their top;
// empty text, or why not.
QString setCompanyName(QSqlDatabase db, const QString &name);

// The files and folders directly in a folder, hidden ones included, sorted.
QStringList folderEntries(const QString &folder);

// The version the top CMakeLists.txt gives the project ("2.2.0.0"), read
// from the source folder the test runs for; empty when it cannot be read.
QString projectVersion();

} // namespace tesvane::test
