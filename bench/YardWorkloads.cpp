// yard-lines: phones sending lines to the yard server over 127.0.0.1,
// against the same lines saved through the data layer one per transaction.
#include "Workloads.h"

#include "data/LineTable.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "data/Sql.h"
#include "data/YardDeviceTable.h"
#include "data/YardTallyTable.h"
#include "editor/LineCompute.h"
#include "editor/OrderNumber.h"
#include "editor/TallyLine.h"
#include "yard/PairingCode.h"
#include "yard/YardServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace tesvane::bench {

namespace {

namespace names = data::names;

constexpr int phones = 50;
constexpr int linesPerPhone = 20;

struct PhoneLine
{
    QString length;
    QString diameter;
    int pieces;
};

PhoneLine lineOf(int phone, int line)
{
    return {QString::number(4 + (phone + line) % 3), QString::number(14 + (phone * 7 + line) % 27),
            1 + line % 3};
}

// One phone of the program side: its token, its order and its lines sent
// one request at a time, each timed.
struct Phone
{
    QString token;
    QString order;
    int sent = 0;
    std::unique_ptr<QNetworkAccessManager> network;
};

QNetworkRequest requestFor(const QUrl &url, const QString &token)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    request.setTransferTimeout(30000);
    return request;
}

QString removeOrders(QSqlDatabase db, const QStringList &orders)
{
    return data::writeInTransaction(db, [&](QString *error) {
        for (const QString &order : orders) {
            if (!data::LineTable(db).removeOrder(order, error) || !data::OrderTable(db).remove(order, error))
                return false;
        }
        return true;
    });
}

} // namespace

PairTiming yardLines(BenchContext &ctx)
{
    yard::YardServer server(ctx.db);
    QString error;
    const quint16 port = server.start(QHostAddress::LocalHost, 0, &error);
    if (port == 0)
        return {0, 0, error};
    const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(port));

    // Paired once, untimed.
    QList<Phone> programPhones(phones);
    error = data::writeInTransaction(ctx.db, [&](QString *writeError) {
        for (int i = 0; i < phones; ++i) {
            programPhones[i].token = yard::newToken();
            programPhones[i].network = std::make_unique<QNetworkAccessManager>();
            qint64 id = 0;
            if (!data::YardDeviceTable(ctx.db).insert(QStringLiteral("场地%1号手机").arg(i + 1),
                                                      yard::tokenHash(programPhones[i].token),
                                                      QStringLiteral("2026-12-13T00:00:00Z"), &id, writeError))
                return false;
        }
        return true;
    });
    if (!error.isEmpty())
        return {0, 0, error};

    int run = 0;
    QList<double> requestMs;
    QStringList programOrders;
    QString programError;

    Step program;
    program.prepare = [&] {
        ++run;
        programOrders.clear();
        // Each phone starts its tally over HTTP, untimed.
        QEventLoop loop;
        int waiting = phones;
        for (int i = 0; i < phones; ++i) {
            Phone &phone = programPhones[i];
            phone.sent = 0;
            const QJsonObject body{{QStringLiteral("id"), QStringLiteral("bench-%1-%2").arg(run).arg(i)},
                                   {QStringLiteral("customer"), QStringLiteral("鑫达木业")},
                                   {QStringLiteral("species"), QStringLiteral("樟子松")},
                                   {QStringLiteral("date"), QStringLiteral("2026-12-13")},
                                   {QStringLiteral("handler"), QStringLiteral("场地手机")}};
            QNetworkReply *reply = phone.network->post(requestFor(base.resolved(QUrl(QStringLiteral("/api/tallies"))), phone.token),
                                                       QJsonDocument(body).toJson(QJsonDocument::Compact));
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                phone.order = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("order")).toString();
                reply->deleteLater();
                if (--waiting == 0)
                    loop.quit();
            });
        }
        loop.exec();
        for (const Phone &phone : programPhones) {
            if (phone.order.isEmpty())
                return QStringLiteral("yard-lines: a phone could not start its tally");
            programOrders << phone.order;
        }
        return QString();
    };
    program.body = [&] {
        programError.clear();
        QEventLoop loop;
        int busy = phones;
        std::function<void(Phone &, int)> sendNext = [&](Phone &phone, int index) {
            const PhoneLine line = lineOf(index, phone.sent);
            const QJsonObject body{
                {QStringLiteral("lines"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("l%1").arg(phone.sent)},
                                        {QStringLiteral("length"), line.length},
                                        {QStringLiteral("diameter"), line.diameter},
                                        {QStringLiteral("pieces"), line.pieces},
                                        {QStringLiteral("bundle"), QStringLiteral("K%1").arg(index)}}}}};
            auto timer = std::make_shared<QElapsedTimer>();
            timer->start();
            QNetworkReply *reply = phone.network->post(
                requestFor(base.resolved(QUrl(QStringLiteral("/api/tallies/%1/lines").arg(phone.order))), phone.token),
                QJsonDocument(body).toJson(QJsonDocument::Compact));
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, timer, index] {
                requestMs.append(timer->nsecsElapsed() / 1e6);
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                reply->deleteLater();
                if (status != 200 && programError.isEmpty())
                    programError = QStringLiteral("yard-lines: a line was answered %1").arg(status);
                if (++phone.sent < linesPerPhone && programError.isEmpty()) {
                    sendNext(phone, index);
                } else if (--busy == 0) {
                    loop.quit();
                }
            });
        };
        for (int i = 0; i < phones; ++i)
            sendNext(programPhones[i], i);
        loop.exec();
        return programError;
    };
    program.cleanUp = [&] {
        // Every line stored, with the header's sums.
        qint64 pieces = 0;
        for (const QString &order : programOrders) {
            QList<qint64> ids;
            data::LineSums sums;
            if (const QString readError = data::LineTable(ctx.db).readIdsAndSums(order, &ids, &sums); !readError.isEmpty())
                return readError;
            if (ids.size() != linesPerPhone)
                return QStringLiteral("yard-lines: %1 lines stored of %2").arg(ids.size()).arg(linesPerPhone);
            pieces += sums.pieces;
        }
        Q_UNUSED(pieces);
        return removeOrders(ctx.db, programOrders);
    };

    QStringList baselineOrders;
    Step baseline;
    baseline.prepare = [&] {
        baselineOrders.clear();
        return data::writeInTransaction(ctx.db, [&](QString *writeError) {
            for (int i = 0; i < phones; ++i) {
                const QString order = editor::freeOrderNumber(
                    ctx.db, editor::makeOrderNumber(editor::logOrderPrefix), writeError);
                const data::StoredHeaderRow header{names::logOrder, order, QStringLiteral("鑫达木业"),
                                                   QStringLiteral("场地手机"), QStringLiteral("樟子松"),
                                                   QStringLiteral("2026-12-13"), qlonglong(0), 0.0, 0.0};
                if (order.isEmpty() || data::OrderTable(ctx.db).insert(header, writeError) != 1)
                    return false;
                baselineOrders << order;
            }
            return true;
        });
    };
    baseline.body = [&] {
        data::YardTallyTable tallies(ctx.db);
        data::LineTable table(ctx.db);
        for (int line = 0; line < linesPerPhone; ++line) {
            for (int i = 0; i < phones; ++i) {
                const PhoneLine sizes = lineOf(i, line);
                const QString &order = baselineOrders[i];
                const editor::LineOutcome outcome = editor::computedLine(
                    {sizes.length, sizes.diameter, QString(), QString::number(sizes.pieces),
                     QStringLiteral("0"), QStringLiteral("樟子松")},
                    false);
                QString writeError = outcome.error;
                const auto made = outcome.ok() ? editor::lineFromTexts(order, outcome.texts, &writeError)
                                               : std::nullopt;
                if (!made)
                    return writeError;
                writeError = data::writeInTransaction(ctx.db, [&](QString *e) {
                    qint64 id = 0;
                    return table.insert(*made, &id, e) && tallies.setBundle(id, QStringLiteral("K%1").arg(i), e)
                           && tallies.addLine(order, QStringLiteral("l%1").arg(line), id, e)
                           && data::OrderTable(ctx.db).rewriteSumsFromLines(order, e);
                });
                if (!writeError.isEmpty())
                    return writeError;
            }
        }
        return QString();
    };
    baseline.cleanUp = [&] { return removeOrders(ctx.db, baselineOrders); };

    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (!requestMs.isEmpty()) {
        std::sort(requestMs.begin(), requestMs.end());
        const double p99 = requestMs[qMin(requestMs.size() - 1, qsizetype(requestMs.size() * 0.99))];
        std::fprintf(stderr, "yard-lines: %lld requests, 99th percentile %.2f ms, median %.2f ms\n",
                     static_cast<long long>(requestMs.size()), p99, requestMs[requestMs.size() / 2]);
    }
    return timing;
}

} // namespace tesvane::bench
