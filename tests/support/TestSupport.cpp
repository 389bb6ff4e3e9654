#include "TestSupport.h"

#include "data/Names.h"
#include "data/Schema.h"
#include "data/SchemaUpgrades.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"
#include "ui/FileDialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <QApplication>
#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace tesvane::test {

TempDatabase::TempDatabase(const QString &connectionName) : m_connection(connectionName)
{
    m_path = m_dir.filePath(QStringLiteral("db.sqlite"));
    data::DatabaseOptions options;
    options.path = m_path;
    m_error = data::openConnection(options, connectionName);
}

TempDatabase::~TempDatabase()
{
    for (const QString &name : std::as_const(m_others))
        data::closeConnection(name);
    if (m_error.isEmpty())
        data::closeConnection(m_connection);
}

QSqlDatabase TempDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlDatabase TempDatabase::openAnother(const QString &connectionName)
{
    data::DatabaseOptions options;
    options.path = m_path;
    const QString error = data::openConnection(options, connectionName);
    if (!error.isEmpty()) {
        qWarning("openAnother: %s", qPrintable(error));
        return {};
    }
    m_others << connectionName;
    return QSqlDatabase::database(connectionName, false);
}

bool TempDatabase::exec(const QString &statementTemplate, const QVariantList &values)
{
    QSqlQuery query(db());
    if (!query.prepare(data::sql(db(), statementTemplate))) {
        qWarning("prepare: %s", qPrintable(query.lastError().text()));
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("exec: %s", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

QVariant TempDatabase::scalar(const QString &statementTemplate, const QVariantList &values)
{
    QSqlQuery query(db());
    if (!query.prepare(data::sql(db(), statementTemplate)))
        return {};
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0);
}

bool TempDatabase::replaceFile()
{
    const QString other = m_dir.filePath(QStringLiteral("replacement.sqlite"));
    data::DatabaseOptions options;
    options.path = other;
    const QString connection = QStringLiteral("replacement");
    if (!data::openConnection(options, connection).isEmpty())
        return false;
    data::closeConnection(connection);
    // rename(2) replaces the name in one step, as mv does.
    return std::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_path).constData())
        == 0;
}

bool TempDatabase::addOrder(const QString &kind, const QString &number, const QString &customer,
                            const QString &date, const QString &handler, const QString &species)
{
    return exec(QStringLiteral("INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], "
                               "[经手人], [材种], [根数], [材积], [价值]) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                {kind, number, customer, date, handler, species});
}

MessageRecorder::MessageRecorder()
{
    ui::Messages::setInterceptor([this](const ui::ShownMessage &message) {
        m_messages.append(message);
        return m_answers.isEmpty() ? true : m_answers.takeFirst();
    });
}

MessageRecorder::~MessageRecorder()
{
    ui::Messages::setInterceptor({});
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &message : m_messages)
        out << message.text;
    return out;
}

ModalScript::ModalScript(QList<Step> steps, int patienceMs)
    : m_steps(std::move(steps)), m_patienceMs(patienceMs)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
    m_timer.start(10);
}

void ModalScript::tick()
{
    if (m_inStep)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        m_stalled.invalidate();
        return;
    }
    if (m_failure.isEmpty() && m_done < m_steps.size()) {
        m_inStep = true;
        const bool dealt = m_steps[m_done](modal);
        m_inStep = false;
        if (dealt) {
            ++m_done;
            m_stalled.invalidate();
            return;
        }
    }
    if (!m_stalled.isValid()) {
        m_stalled.start();
        return;
    }
    if (m_stalled.elapsed() < m_patienceMs)
        return;
    if (m_failure.isEmpty()) {
        m_failure = m_done < m_steps.size()
            ? QStringLiteral("step %1 of %2 left the modal window %3 (%4) up for %5 ms")
                  .arg(m_done + 1)
                  .arg(m_steps.size())
                  .arg(modal->objectName(), QString::fromLatin1(modal->metaObject()->className()))
                  .arg(m_patienceMs)
            : QStringLiteral("no step left for the modal window %1 (%2)")
                  .arg(modal->objectName(), QString::fromLatin1(modal->metaObject()->className()));
        qWarning("ModalScript: %s", qPrintable(m_failure));
    }
    // Closed one at a time, the innermost first, so each event loop returns.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

SaveAnswers::SaveAnswers(QStringList paths) : m_paths(std::move(paths))
{
    ui::setSaveFileInterceptor([this](const QString &caption) {
        m_captions << caption;
        return m_paths.isEmpty() ? QString() : m_paths.takeFirst();
    });
}

SaveAnswers::~SaveAnswers()
{
    ui::setSaveFileInterceptor({});
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        m_oldLimit = limit.rlim_cur;
        limit.rlim_cur = rlim_t(bytes);
        m_lowered = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    if (!m_lowered)
        qWarning("FileSizeLimit: setrlimit failed");
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    if (m_lowered && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_oldLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
}

std::function<void()> limitFileSizeInChild(qint64 bytes)
{
    return [bytes] {
        // Runs between fork and exec: async-signal-safe calls only.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
            limit.rlim_cur = rlim_t(bytes);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    };
}

bool repeatNumberInOlderLayout(QSqlDatabase db, const QString &number)
{
    QSqlQuery query(db);
    bool done = query.exec(QStringLiteral("DROP INDEX IF EXISTS [码单表_检尺码单号]"))
                && query.prepare(QStringLiteral("INSERT INTO [码单表] ([订单类型], [检尺码单号], "
                                                "[客户名称], [检尺日期]) "
                                                "VALUES ('原木订单', ?, '重复的', '2026-12-02')"));
    if (done) {
        query.addBindValue(number);
        done = query.exec() && query.exec(QStringLiteral("PRAGMA user_version = 0"));
    }
    if (!done)
        qWarning("repeatNumberInOlderLayout: %s", qPrintable(query.lastError().text()));
    return done;
}

QStringList modelRows(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QString projectVersion()
{
    QFile file(qEnvironmentVariable("TESVANE_SOURCE_DIR") + QStringLiteral("/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QRegularExpression(QStringLiteral(R"(project\(tesvane VERSION ([0-9.]+))"))
        .match(QString::fromUtf8(file.readAll()))
        .captured(1);
}

QString makeOlderLayoutDatabase(const QString &path, int version, const QString &number)
{
    const QString connectionName = QStringLiteral("older-layout");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(data::sqliteDriver, connectionName);
        db.setDatabaseName(path);
        if (!db.open())
            error = db.lastError().text();
        if (error.isEmpty())
            error = data::createSchema(db);
        const data::SqlDialect dialect(db);
        for (const data::SchemaStep &step : data::schemaSteps()) {
            if (!error.isEmpty() || step.version > version)
                break;
            error = step.apply(db);
            if (error.isEmpty())
                error = data::execute(db, dialect.fileVersionWrite(step.version));
        }
        using namespace data::names;
        const QString header = QStringLiteral(
            "INSERT INTO [%1] ([%2], [%3], [%4], [%5], [%6], [%7], [%8], [%9], [%10]) "
            "VALUES ('%11', :number, '鑫达木业', '2026-12-01', '张三', '樟子松', 4, 0.6006, 720.72)")
            .arg(orderTable, orderKind, orderNumber, customer, orderDate, handler, species, totalPieces,
                 totalVolume, totalValue)
            .arg(logOrder);
        const QString line = QStringLiteral(
            "INSERT INTO [%1] ([%2], [%3], [%4], [%5], [%6], [%7], [%8], [%9]) "
            "VALUES ('樟子松', :number, :len, :dia, :pcs, :vol, 1200, :val)")
            .arg(lineTable, lineSpecies, lineOrderNumber, length, diameter, data::names::pieces,
                 volume, unitPrice, value);
        QSqlQuery query(db);
        if (error.isEmpty()
            && !data::run(query, header, {{QStringLiteral(":number"), number}}, &error))
            error = error.isEmpty() ? QStringLiteral("header not stored") : error;
        // Volumes and values as stored, adding up to the header's.
        const QList<QVariantList> lines = {{4.0, 20, 3, 0.4806, 576.72}, {6.0, 30, 1, 0.12, 144.0}};
        for (const QVariantList &l : lines) {
            if (!error.isEmpty())
                break;
            data::run(query, line,
                      {{QStringLiteral(":number"), number}, {QStringLiteral(":len"), l[0]},
                       {QStringLiteral(":dia"), l[1]}, {QStringLiteral(":pcs"), l[2]},
                       {QStringLiteral(":vol"), l[3]}, {QStringLiteral(":val"), l[4]}},
                      &error);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return error;
}

QString setCompanyName(QSqlDatabase db, const QString &name)
{
    QString error;
    QSqlQuery system(db);
    if (!data::prepare(system, QStringLiteral("UPDATE [系统表] SET [单位名称] = :name WHERE [编号] = 1"),
                       &error))
        return error;
    system.bindValue(QStringLiteral(":name"), name);
    data::exec(system, &error);
    return error;
}

} // namespace tesvane::test
