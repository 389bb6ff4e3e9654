#include "OrderList.h"

#include "Sql.h"
#include "SqlDialect.h"
#include "SqliteStatement.h"

#include <QSqlError>
#include <QSqlField>
#include <sqlite3.h>

namespace tesvane::data {

OrderList::OrderList(QSqlDatabase db) : m_db(std::move(db)) {}

OrderList::~OrderList() = default;

QString OrderList::openStartup()
{
    return open(orderlist::startupStatement, nullptr);
}

QString OrderList::openAll()
{
    return open(orderlist::allStatement, nullptr);
}

QString OrderList::openSearch(const QString &text)
{
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    return open(orderlist::searchStatement, &pattern);
}

void OrderList::finish()
{
    m_statement.reset();
    m_query = QSqlQuery();
    m_atEnd = true;
}

void OrderList::close()
{
    finish();
    m_columns = QSqlRecord();
}

QString OrderList::open(const QString &statementTemplate, const QString *searchPattern)
{
    close();
    m_error.clear();
    const SqlDialect dialect(m_db);
    if (dialect.isFile()) {
        auto statement = std::make_unique<SqliteStatement>(m_db, statementTemplate, &m_error);
        if (!statement->isValid())
            return m_error;
        // The two placeholders, :number and :customer, in their order.
        if (searchPattern && !(statement->bind(1, *searchPattern) && statement->bind(2, *searchPattern)))
            return m_error = QStringLiteral("无法绑定查询条件。");
        sqlite3_stmt *raw = statement->get();
        for (int column = 0; column < sqlite3_column_count(raw); ++column)
            m_columns.append(QSqlField(QString::fromUtf8(sqlite3_column_name(raw, column))));
        m_statement = std::move(statement);
    } else {
        // A server's client holds the whole result after exec; a
        // forward-only one would end when the next statement runs.
        QSqlQuery query(m_db);
        if (!prepare(query, statementTemplate, &m_error))
            return m_error;
        if (searchPattern) {
            query.bindValue(QStringLiteral(":number"), *searchPattern);
            query.bindValue(QStringLiteral(":customer"), *searchPattern);
        }
        if (!exec(query, &m_error))
            return m_error;
        m_columns = query.record();
        m_query = std::move(query);
    }
    m_atEnd = false;
    return {};
}

int OrderList::read(int maxRows, OrderListSink &sink)
{
    int read = 0;
    const int columns = int(m_columns.count());
    while (read < maxRows && !m_atEnd) {
        if (m_statement) {
            if (!m_statement->next()) {
                m_error = m_statement->error();
                finish();
                break;
            }
            sqlite3_stmt *raw = m_statement->get();
            for (int column = 0; column < columns; ++column) {
                switch (sqlite3_column_type(raw, column)) {
                case SQLITE_INTEGER:
                    sink.integer(sqlite3_column_int64(raw, column));
                    break;
                case SQLITE_FLOAT:
                    sink.real(sqlite3_column_double(raw, column));
                    break;
                case SQLITE_TEXT: {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(raw, column));
                    sink.utf8Text(text, sqlite3_column_bytes(raw, column));
                    break;
                }
                case SQLITE_BLOB:
                    sink.other(QByteArray(static_cast<const char *>(sqlite3_column_blob(raw, column)),
                                          sqlite3_column_bytes(raw, column)));
                    break;
                default:
                    sink.null();
                    break;
                }
            }
        } else {
            if (!m_query.next()) {
                if (m_query.lastError().isValid())
                    m_error = m_query.lastError().text();
                finish();
                break;
            }
            for (int column = 0; column < columns; ++column) {
                const QVariant value = m_query.value(column);
                if (value.isNull()) {
                    sink.null();
                    continue;
                }
                switch (value.typeId()) {
                case QMetaType::LongLong:
                case QMetaType::Int:
                    sink.integer(value.toLongLong());
                    break;
                case QMetaType::Double:
                    sink.real(value.toDouble());
                    break;
                case QMetaType::QString:
                    sink.text(value.toString());
                    break;
                default:
                    sink.other(value);
                    break;
                }
            }
        }
        ++read;
    }
    return read;
}

} // namespace tesvane::data
