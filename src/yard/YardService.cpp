#include "YardService.h"

#include "PairingCode.h"
#include "YardJson.h"
#include "data/LineTable.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "data/Sql.h"
#include "data/YardTallyTable.h"
#include "editor/EditorSettings.h"
#include "editor/LineCompute.h"
#include "editor/OrderNumber.h"
#include "editor/PriceLookup.h"
#include "editor/TallyLine.h"
#include "rules/NumberReading.h"
#include "rules/Fixed4.h"
#include "rules/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSqlRecord>

namespace tesvane::yard {

namespace {

namespace names = data::names;

constexpr qsizetype maxIdLength = 100;
constexpr qsizetype maxNameLength = 50;

YardReply refusal(int status, const QString &message)
{
    return {status, QJsonObject{{QStringLiteral("error"), message}}};
}

YardReply databaseError(const QString &error)
{
    return refusal(500, QStringLiteral("数据库出错，未保存：%1").arg(error));
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString withLeadingZero(QString text)
{
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QStringLiteral("-.")))
        text.insert(1, QLatin1Char('0'));
    return text;
}

// Figures for the phone always as numbers (an empty value is 0.00), where
// the desk's grid leaves a zero blank.
QString volumeText(const QVariant &volume)
{
    return withLeadingZero(rules::Fixed4::fromNumber(volume.toDouble()).fixedText(4));
}

QString valueText(const QVariant &value)
{
    return withLeadingZero(rules::Fixed4::fromNumber(value.toDouble()).fixedText(2));
}

QJsonObject totalsOf(const QList<data::PhoneLineRow> &rows)
{
    data::LineSums sums;
    for (const data::PhoneLineRow &row : rows)
        data::addLine(&sums, row.line.pieces, row.line.volume, row.line.value);
    return {{QStringLiteral("lines"), rows.size()},
            {QStringLiteral("pieces"), sums.pieces},
            {QStringLiteral("volume"), withLeadingZero(sums.volume.fixedText(4))},
            {QStringLiteral("value"), withLeadingZero(sums.value.fixedText(2))}};
}

QJsonObject lineJson(const data::PhoneLineRow &row)
{
    return {{QStringLiteral("id"), row.phoneId.isEmpty() ? QJsonValue() : QJsonValue(row.phoneId)},
            {QStringLiteral("length"), rules::generalText(row.line.length.toDouble())},
            {QStringLiteral("diameter"), rules::generalText(row.line.diameter.toDouble())},
            {QStringLiteral("pieces"), row.line.pieces.toLongLong()},
            {QStringLiteral("bundle"), row.bundle},
            {QStringLiteral("volume"), volumeText(row.line.volume)},
            {QStringLiteral("value"), valueText(row.line.value)}};
}

// The header's sums made again from its stored lines, so the main list and
// the statistics show what the phones added.
bool rewriteSums(QSqlDatabase db, const QString &order, QString *error)
{
    return data::OrderTable(std::move(db)).rewriteSumsFromLines(order, error);
}

// What every write of a phone ends with, in its transaction: the phone
// seen now (with the lines it added) and the change counted, so the
// desk's windows follow.
bool notePhoneWrite(QSqlDatabase db, data::YardTallyTable &tallies, qint64 deviceId, qint64 linesAdded,
                    QString *error)
{
    return data::YardDeviceTable(std::move(db)).touch(deviceId, nowText(), linesAdded, error)
           && tallies.countChange(error);
}

// A line of a request, checked and computed; or why not.
struct CheckedLine
{
    QString phoneId;
    QString bundle;
    editor::TallyLine line;
};

QString lineName(int index, const QString &phoneId)
{
    return phoneId.isEmpty() ? QStringLiteral("第 %1 行").arg(index + 1)
                             : QStringLiteral("第 %1 行（%2）").arg(index + 1).arg(phoneId.left(40));
}

// A positive number as typed, or the message naming what is wrong.
std::optional<QString> positiveSize(const QJsonValue &value, const QString &label, QString *error)
{
    const auto text = json::numberText(value);
    const auto number = text ? rules::readNumber(*text) : std::nullopt;
    if (!number) {
        *error = QStringLiteral("%1不是有效的数字").arg(label);
        return std::nullopt;
    }
    if (*number <= 0) {
        *error = QStringLiteral("%1必须大于 0").arg(label);
        return std::nullopt;
    }
    return rules::trimBlanks(*text);
}

// Whole pieces, at least one.
std::optional<QString> wholePieces(const QJsonValue &value, QString *error)
{
    const auto text = json::numberText(value);
    const auto number = text ? rules::readNumber(*text) : std::nullopt;
    if (!number) {
        *error = QStringLiteral("根数不是有效的数字");
        return std::nullopt;
    }
    if (*number != static_cast<double>(static_cast<qint64>(*number)) || *number > 1e6) {
        *error = QStringLiteral("根数必须是整数");
        return std::nullopt;
    }
    if (*number < 1) {
        *error = QStringLiteral("根数必须大于 0");
        return std::nullopt;
    }
    return QString::number(static_cast<qint64>(*number));
}

// The order as a phone may use it: a stored log order; its species.
std::optional<YardReply> logOrderRefusal(QSqlDatabase db, const QString &order, QString *species)
{
    QSqlRecord record;
    bool found = false;
    const QString error = data::OrderTable(std::move(db)).readRecord(order, &record, &found);
    if (!error.isEmpty())
        return databaseError(error);
    if (!found)
        return refusal(404, QStringLiteral("没有订单“%1”。").arg(order.left(60)));
    if (record.value(names::orderKind).toString() != names::logOrder)
        return refusal(422, QStringLiteral("订单“%1”不是原木订单，手机只能检尺原木。").arg(order.left(60)));
    *species = record.value(names::species).toString();
    return std::nullopt;
}

} // namespace

YardReply YardService::pair(const QByteArray &body,
                            const std::function<bool(const QString &)> &takeCode)
{
    QString error;
    const QStringList keys{QStringLiteral("code"), QStringLiteral("device")};
    const auto request = json::readObject(body, keys, keys, &error);
    if (!request)
        return refusal(400, error);
    const auto code = json::text(request->value(QStringLiteral("code")), QStringLiteral("配对码"),
                                 maxIdLength, &error);
    if (!code)
        return refusal(400, error);
    const auto device = json::text(request->value(QStringLiteral("device")),
                                   QStringLiteral("手机名称"), maxNameLength, &error);
    if (!device)
        return refusal(400, error);
    if (device->isEmpty())
        return refusal(422, QStringLiteral("请填写手机名称。"));
    if (!takeCode(*code))
        return refusal(403, QStringLiteral("配对码不对或已经用过，请重新扫描电脑上的二维码。"));

    const QString token = newToken();
    qint64 id = 0;
    error = data::writeInTransaction(m_db, [&](QString *writeError) {
        return data::YardDeviceTable(m_db).insert(*device, tokenHash(token), nowText(), &id,
                                                  writeError);
    });
    if (!error.isEmpty())
        return databaseError(error);
    return {200, QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("device"), *device}}};
}

std::optional<data::DeviceRow> YardService::deviceOf(const QString &token, QString *error) const
{
    if (token.isEmpty())
        return std::nullopt;
    data::DeviceRow row;
    bool found = false;
    *error = data::YardDeviceTable(m_db).findByTokenHash(tokenHash(token), &row, &found);
    if (!error->isEmpty() || !found || row.revoked)
        return std::nullopt;
    return row;
}

YardReply YardService::names() const
{
    QStringList customers;
    QStringList species;
    const data::OrderTable headers(m_db);
    QString error = headers.recentNames(data::NameColumn::Customer, &customers);
    if (error.isEmpty())
        error = headers.recentNames(data::NameColumn::Species, &species);
    if (!error.isEmpty())
        return databaseError(error);
    constexpr int offered = 200;
    return {200, QJsonObject{{QStringLiteral("customers"), QJsonArray::fromStringList(customers.mid(0, offered))},
                             {QStringLiteral("species"), QJsonArray::fromStringList(species.mid(0, offered))}}};
}

YardReply YardService::startTally(const data::DeviceRow &device, const QByteArray &body)
{
    QString error;
    const QStringList required{QStringLiteral("id"), QStringLiteral("customer"),
                               QStringLiteral("species"), QStringLiteral("date"),
                               QStringLiteral("handler")};
    const auto request =
        json::readObject(body, required + QStringList{QStringLiteral("checks")}, required, &error);
    if (!request)
        return refusal(400, error);
    struct Field
    {
        const char *key;
        QString label;
        qsizetype maxLength;
        QString value;
    } fields[] = {{"id", QStringLiteral("码单编号"), maxIdLength, {}},
                  {"customer", QStringLiteral("客户名称"), maxNameLength, {}},
                  {"species", QStringLiteral("材种"), maxNameLength, {}},
                  {"date", QStringLiteral("检尺日期"), 10, {}},
                  {"handler", QStringLiteral("经手人"), maxNameLength, {}}};
    for (Field &field : fields) {
        const auto value = json::text(request->value(QLatin1String(field.key)), field.label,
                                      field.maxLength, &error);
        if (!value)
            return refusal(400, error);
        if (value->isEmpty())
            return refusal(422, QStringLiteral("请填写%1。").arg(field.label));
        field.value = *value;
    }
    const QString &phoneId = fields[0].value;
    const QDate date = QDate::fromString(fields[3].value, names::dateFormat);
    if (!date.isValid())
        return refusal(422, QStringLiteral("检尺日期“%1”不是有效的日期（yyyy-MM-dd）。").arg(fields[3].value));
    QString checks;
    if (request->contains(QStringLiteral("checks"))) {
        const auto value = json::text(request->value(QStringLiteral("checks")),
                                      QStringLiteral("核对的来货订单"), maxNameLength, &error);
        if (!value)
            return refusal(400, error);
        checks = *value;
    }

    data::YardTallyTable tallies(m_db);
    QString order;
    bool found = false;
    error = tallies.orderOfTally(phoneId, &order, &found);
    if (!error.isEmpty())
        return databaseError(error);
    if (found)
        return {200, QJsonObject{{QStringLiteral("order"), order}}};

    std::optional<YardReply> refused;
    error = data::writeInTransaction(m_db, [&](QString *writeError) {
        if (!checks.isEmpty()) {
            bool imported = false;
            *writeError = tallies.hasPackingRows(checks, &imported);
            if (!writeError->isEmpty())
                return false;
            if (!imported) {
                refused = refusal(422, QStringLiteral("订单“%1”不是导入了来货码单的订单，无法核对。").arg(checks));
                return false;
            }
        }
        order = editor::freeOrderNumber(m_db, editor::makeOrderNumber(editor::logOrderPrefix),
                                        writeError);
        if (order.isEmpty())
            return false;
        const data::StoredHeaderRow header{names::logOrder, order, fields[1].value,
                                           fields[4].value, fields[2].value,
                                           date.toString(names::dateFormat), qlonglong(0), 0.0, 0.0};
        if (data::OrderTable(m_db).insert(header, writeError) != 1) {
            if (writeError->isEmpty())
                *writeError = QStringLiteral("订单没有存入数据库。");
            return false;
        }
        return tallies.addTally(phoneId, order, writeError)
               && (checks.isEmpty() || tallies.setChecks(order, checks, writeError))
               && notePhoneWrite(m_db, tallies, device.id, 0, writeError);
    });
    if (refused)
        return *refused;
    if (!error.isEmpty()) {
        // Another phone (or program) may have stored the same tally id first.
        QString again;
        if (tallies.orderOfTally(phoneId, &again, &found).isEmpty() && found)
            return {200, QJsonObject{{QStringLiteral("order"), again}}};
        return databaseError(error);
    }
    return {200, QJsonObject{{QStringLiteral("order"), order}}};
}

YardReply YardService::readTally(const QString &order) const
{
    QString species;
    if (const auto refused = logOrderRefusal(m_db, order, &species))
        return *refused;
    QSqlRecord record;
    bool found = false;
    QString error = data::OrderTable(m_db).readRecord(order, &record, &found);
    QList<data::PhoneLineRow> rows;
    if (error.isEmpty())
        error = data::YardTallyTable(m_db).readLines(order, &rows);
    if (!error.isEmpty())
        return databaseError(error);
    QJsonArray lines;
    for (const data::PhoneLineRow &row : rows)
        lines.append(lineJson(row));
    return {200, QJsonObject{{QStringLiteral("order"), order},
                             {QStringLiteral("customer"), record.value(names::customer).toString()},
                             {QStringLiteral("species"), species},
                             {QStringLiteral("date"), record.value(names::orderDate).toString()},
                             {QStringLiteral("handler"), record.value(names::handler).toString()},
                             {QStringLiteral("lines"), lines},
                             {QStringLiteral("totals"), totalsOf(rows)}}};
}

YardReply YardService::addLines(const data::DeviceRow &device, const QString &order,
                                const QByteArray &body)
{
    QString error;
    const auto request =
        json::readObject(body, {QStringLiteral("lines")}, {QStringLiteral("lines")}, &error);
    if (!request)
        return refusal(400, error);
    const QJsonValue linesValue = request->value(QStringLiteral("lines"));
    if (!linesValue.isArray())
        return refusal(400, QStringLiteral("“lines”必须是数组。"));
    const QJsonArray requested = linesValue.toArray();
    if (requested.size() > maxLinesPerRequest)
        return refusal(400, QStringLiteral("一次最多发送 %1 行。").arg(maxLinesPerRequest));

    QString species;
    if (const auto refused = logOrderRefusal(m_db, order, &species))
        return *refused;
    editor::EditorSettings settings;
    error = editor::readEditorSettings(m_db, &settings);
    if (!error.isEmpty())
        return databaseError(error);
    const editor::PriceLookup prices(m_db);
    data::YardTallyTable tallies(m_db);

    // Every line is checked and computed before anything is written.
    QList<CheckedLine> toStore;
    QStringList phoneIds; // the phone ids in request order
    QHash<QString, int> seen;
    const QStringList lineKeys{QStringLiteral("id"), QStringLiteral("length"),
                               QStringLiteral("diameter"), QStringLiteral("pieces"),
                               QStringLiteral("bundle")};
    for (int index = 0; index < requested.size(); ++index) {
        const QJsonValue value = requested.at(index);
        const QString name = lineName(index, value.toObject().value(QStringLiteral("id")).toString());
        if (!value.isObject())
            return refusal(400, QStringLiteral("%1不是对象。").arg(name));
        const QJsonObject line = value.toObject();
        if (!json::checkKeys(line, lineKeys, lineKeys.mid(0, 4), name, &error))
            return refusal(400, error);
        const auto phoneId = json::text(line.value(QStringLiteral("id")), name + QStringLiteral("的编号"),
                                        maxIdLength, &error);
        if (!phoneId)
            return refusal(400, error);
        if (phoneId->isEmpty())
            return refusal(422, QStringLiteral("%1没有编号。").arg(name));
        QString bundle;
        if (line.contains(QStringLiteral("bundle"))) {
            const auto given = json::text(line.value(QStringLiteral("bundle")),
                                          name + QStringLiteral("的捆号"), maxNameLength, &error);
            if (!given)
                return refusal(422, error);
            bundle = *given;
        }
        phoneIds.append(*phoneId);
        if (seen.contains(*phoneId))
            continue;
        seen.insert(*phoneId, index);
        qint64 storedId = 0;
        bool stored = false;
        error = tallies.storedLine(order, *phoneId, &storedId, &stored);
        if (!error.isEmpty())
            return databaseError(error);
        if (stored)
            continue; // sent before: its stored result is the answer

        const auto length = positiveSize(line.value(QStringLiteral("length")), QStringLiteral("长度"), &error);
        const auto diameter = length ? positiveSize(line.value(QStringLiteral("diameter")),
                                                    QStringLiteral("径级"), &error)
                                     : std::nullopt;
        const auto pieces = diameter ? wholePieces(line.value(QStringLiteral("pieces")), &error)
                                     : std::nullopt;
        if (!pieces)
            return refusal(422, QStringLiteral("%1：%2。").arg(name, error));
        // The price as the editor finds it: the common price of these sizes
        // in smart price mode; none otherwise, and the line is worth 0 until
        // a price is set at the desk.
        QString price = QStringLiteral("0");
        if (settings.smartPriceMode()) {
            const editor::LookupResult found =
                prices.lookUp(editor::EditorMode::NewLog, {*length, *diameter, QString()});
            if (!found.error.isEmpty())
                return databaseError(found.error);
            if (!found.priceText.isEmpty())
                price = found.priceText;
        }
        const editor::LineOutcome outcome =
            editor::computedLine({*length, *diameter, QString(), *pieces, price, species}, false);
        if (!outcome.ok())
            return refusal(422, QStringLiteral("%1：%2").arg(name, outcome.error));
        const auto made = editor::lineFromTexts(order, outcome.texts, &error);
        if (!made)
            return refusal(422, QStringLiteral("%1：%2").arg(name, error));
        toStore.append({*phoneId, bundle, *made});
    }

    QHash<QString, qint64> newIds;
    if (!toStore.isEmpty()) {
        error = data::writeInTransaction(m_db, [&](QString *writeError) {
            data::LineTable lines(m_db);
            for (const CheckedLine &checked : toStore) {
                qint64 id = 0;
                if (!lines.insert(checked.line, &id, writeError)
                    || (!checked.bundle.isEmpty() && !tallies.setBundle(id, checked.bundle, writeError))
                    || !tallies.addLine(order, checked.phoneId, id, writeError))
                    return false;
                newIds.insert(checked.phoneId, id);
            }
            return rewriteSums(m_db, order, writeError)
                   && notePhoneWrite(m_db, tallies, device.id, toStore.size(), writeError);
        });
        if (!error.isEmpty())
            return databaseError(error);
    }

    QList<data::PhoneLineRow> rows;
    error = tallies.readLines(order, &rows);
    if (!error.isEmpty())
        return databaseError(error);
    QHash<QString, const data::PhoneLineRow *> byPhoneId;
    for (const data::PhoneLineRow &row : rows) {
        if (!row.phoneId.isEmpty())
            byPhoneId.insert(row.phoneId, &row);
    }
    QJsonArray answered;
    for (const QString &phoneId : phoneIds) {
        const data::PhoneLineRow *row = byPhoneId.value(phoneId);
        if (!row) {
            // Deleted since it was first sent: it stays deleted.
            answered.append(QJsonObject{{QStringLiteral("id"), phoneId}, {QStringLiteral("deleted"), true}});
            continue;
        }
        answered.append(QJsonObject{{QStringLiteral("id"), phoneId},
                                    {QStringLiteral("volume"), volumeText(row->line.volume)},
                                    {QStringLiteral("value"), valueText(row->line.value)}});
    }
    return {200, QJsonObject{{QStringLiteral("lines"), answered}, {QStringLiteral("totals"), totalsOf(rows)}}};
}

YardReply YardService::deleteLine(const data::DeviceRow &device, const QString &order,
                                  const QString &phoneLineId)
{
    QString species;
    if (const auto refused = logOrderRefusal(m_db, order, &species))
        return *refused;
    data::YardTallyTable tallies(m_db);
    qint64 lineId = 0;
    bool found = false;
    QString error = tallies.storedLine(order, phoneLineId, &lineId, &found);
    if (!error.isEmpty())
        return databaseError(error);
    if (!found)
        return refusal(404, QStringLiteral("订单中没有这一行。"));
    if (lineId != 0) {
        error = data::writeInTransaction(m_db, [&](QString *writeError) {
            return data::LineTable(m_db).remove(lineId, writeError)
                   && tallies.forgetLine(lineId, writeError) && rewriteSums(m_db, order, writeError)
                   && notePhoneWrite(m_db, tallies, device.id, 0, writeError);
        });
        if (!error.isEmpty())
            return databaseError(error);
    }
    QList<data::PhoneLineRow> rows;
    error = tallies.readLines(order, &rows);
    if (!error.isEmpty())
        return databaseError(error);
    return {200, QJsonObject{{QStringLiteral("deleted"), phoneLineId}, {QStringLiteral("totals"), totalsOf(rows)}}};
}

} // namespace tesvane::yard
