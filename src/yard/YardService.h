#pragma once

#include "data/YardDeviceTable.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace tesvane::yard {

// An answer of the API: the HTTP status and the JSON body ({"error": "…"}
// for every refusal).
struct YardReply
{
    int status = 200;
    QJsonObject body;
};

// The API's work on the order database, without HTTP (see
// docs/yard-api.md). Each call that writes runs in one transaction: a
// refused request writes nothing. Lines are made by the editor's own rules.
class YardService
{
public:
    static constexpr int maxLinesPerRequest = 500;

    explicit YardService(QSqlDatabase db) : m_db(std::move(db)) {}

    // POST /api/pair. takeCode says whether the code is the current
    // pairing code (and uses it up).
    YardReply pair(const QByteArray &body, const std::function<bool(const QString &)> &takeCode);

    // The paired, not revoked phone holding the token; none when there is
    // none (or *error when the database refused).
    std::optional<data::DeviceRow> deviceOf(const QString &token, QString *error) const;

    YardReply names() const;                                                // GET /api/names
    YardReply startTally(const data::DeviceRow &device, const QByteArray &body); // POST /api/tallies
    YardReply readTally(const QString &order) const;                        // GET /api/tallies/<order>
    YardReply addLines(const data::DeviceRow &device, const QString &order,
                       const QByteArray &body);                             // POST …/lines
    YardReply deleteLine(const data::DeviceRow &device, const QString &order,
                         const QString &phoneLineId);                       // DELETE …/lines/<id>

private:
    QSqlDatabase m_db;
};

} // namespace tesvane::yard
