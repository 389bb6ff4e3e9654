#include "Sql.h"

#include "DatabaseFile.h"
#include "SqlDialect.h"
#include "rules/Fixed4.h"
#include "rules/NumberReading.h"
#include "rules/Rounding.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <cmath>
#include <limits>

namespace tesvane::data {

namespace {
QString expandIdentifiers(const QSqlDriver *driver, const QString &statementTemplate)
{
    static const QRegularExpression identifier(QStringLiteral("\\[([^\\]]+)\\]"));
    QString out;
    qsizetype last = 0;
    auto it = identifier.globalMatch(statementTemplate);
    while (it.hasNext()) {
        const auto match = it.next();
        out += statementTemplate.mid(last, match.capturedStart() - last);
        out += driver->escapeIdentifier(match.captured(1), QSqlDriver::FieldName);
        last = match.capturedEnd();
    }
    out += statementTemplate.mid(last);
    return out;
}

// Every statement is a fixed template, expanded again and again (a price
// lookup per keystroke): each thread keeps what it expanded, per driver.
QString expandedFor(const QSqlDriver *driver, const QString &statementTemplate)
{
    thread_local QHash<QString, QString> expanded[2];
    QHash<QString, QString> &cache = expanded[driver->dbmsType() == QSqlDriver::PostgreSQL ? 1 : 0];
    auto it = cache.constFind(statementTemplate);
    if (it == cache.cend())
        it = cache.insert(statementTemplate, expandIdentifiers(driver, statementTemplate));
    return *it;
}

} // namespace

QString sql(const QSqlDatabase &db, const QString &statementTemplate)
{
    return expandedFor(db.driver(), statementTemplate);
}

QString bracketed(const QString &name)
{
    return u'[' + name + u']';
}

QString bracketedList(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out << bracketed(name);
    return out.join(QStringLiteral(", "));
}

bool prepare(QSqlQuery &query, const QString &statementTemplate, QString *error)
{
    if (query.prepare(expandedFor(query.driver(), statementTemplate)))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool exec(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

QString execute(const QSqlDatabase &db, const QString &statementTemplate)
{
    QSqlQuery query(db);
    if (!query.exec(sql(db, statementTemplate)))
        return query.lastError().text();
    return {};
}

QVariant realOrNull(const QVariant &value)
{
    return value.isNull() ? QVariant(QMetaType::fromType<double>()) : value;
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

bool run(QSqlQuery &query, const QString &statementTemplate, const Bindings &bindings,
         QString *error)
{
    if (!prepare(query, statementTemplate, error))
        return false;
    for (const auto &[placeholder, value] : bindings)
        query.bindValue(placeholder, value);
    return exec(query, error);
}

QString forEachRow(const QSqlDatabase &db, const QString &statementTemplate,
                   const Bindings &bindings, const std::function<void(const QSqlQuery &row)> &eachRow)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString error;
    if (!run(query, statementTemplate, bindings, &error))
        return error;
    while (query.next())
        eachRow(query);
    return query.lastError().isValid() ? query.lastError().text() : QString();
}

int runWrite(const QSqlDatabase &db, const QString &statementTemplate, const Bindings &bindings,
             QString *error)
{
    QSqlQuery query(db);
    if (!run(query, statementTemplate, bindings, error))
        return -1;
    return qMax(0, query.numRowsAffected());
}

std::optional<QVariant> columnValue(const QString &text, NumberColumn column, QString *error)
{
    const QString trimmed = rules::trimBlanks(text);
    if (trimmed.isEmpty())
        return QVariant();
    const auto number = rules::readNumber(trimmed);
    if (!number) {
        if (error)
            *error = QStringLiteral("“%1”不是有效的数字。").arg(text);
        return std::nullopt;
    }
    switch (column) {
    case NumberColumn::Real:
        return QVariant(*number);
    case NumberColumn::Integer:
        if (*number != std::floor(*number) || *number < std::numeric_limits<qint32>::min()
            || *number > std::numeric_limits<qint32>::max()) {
            if (error)
                *error = QStringLiteral("“%1”不是有效的整数。").arg(text);
            return std::nullopt;
        }
        return QVariant(static_cast<qlonglong>(*number));
    case NumberColumn::Currency:
        // Four decimals, as the fixed-point column keeps them, the half
        // decided on the typed text.
        if (const auto units = rules::roundedUnits(*number, 4, rules::HalfOf::Typed))
            return QVariant(rules::Fixed4::fromUnits(*units).toDouble());
        return QVariant(*number);
    }
    return std::nullopt;
}

bool bindNumberText(QSqlQuery &query, const QString &placeholder, const QString &text,
                    NumberColumn column, QString *error)
{
    const auto value = columnValue(text, column, error);
    if (!value)
        return false;
    if (value->isNull()) {
        const QMetaType type(column == NumberColumn::Integer ? QMetaType::LongLong
                                                             : QMetaType::Double);
        query.bindValue(placeholder, QVariant(type));
    } else {
        query.bindValue(placeholder, *value);
    }
    return true;
}

QString waitedTooLongMessage(const QString &engineText)
{
    QString message = QStringLiteral("数据库正忙：另一个窗口或程序正在保存，等候超过了设定的时间。"
                                     "这次没有保存任何内容，请稍后再试。");
    if (!engineText.trimmed().isEmpty())
        message += QStringLiteral("\n详情：") + engineText.trimmed();
    return message;
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    m_error = checkDatabaseFile(m_db);
    if (!m_error.isEmpty())
        return;
    // QSqlDatabase::transaction() would begin as a reader, which cannot wait
    // for the write lock later: its first write would fail at once while
    // another connection writes.
    const SqlDialect dialect(m_db);
    bool begun = false;
    for (const QString &statement : dialect.beginWriteStatements()) {
        QSqlQuery query(m_db);
        if (query.exec(statement)) {
            begun = true;
            continue;
        }
        const QSqlError error = query.lastError();
        query.finish();
        if (begun)
            m_db.rollback();
        m_waitedTooLong = dialect.isBusy(error);
        m_error = m_waitedTooLong ? waitedTooLongMessage(error.text()) : error.text();
        return;
    }
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    // The file may have gone while the statements ran.
    m_error = checkDatabaseFile(m_db);
    if (!m_error.isEmpty()) {
        m_db.rollback();
        return false;
    }
    if (m_db.commit())
        return true;
    const QSqlError error = m_db.lastError();
    m_waitedTooLong = SqlDialect(m_db).isBusy(error);
    m_error = m_waitedTooLong ? waitedTooLongMessage(error.text()) : error.text();
    m_db.rollback();
    return false;
}

QString writeInTransaction(QSqlDatabase db, const std::function<bool(QString *error)> &write)
{
    Transaction transaction(std::move(db));
    if (!transaction.isActive())
        return transaction.errorText();
    QString error;
    if (!write(&error))
        return error;
    if (!transaction.commit())
        return transaction.errorText();
    return {};
}

} // namespace tesvane::data
