#include "SyntheticDatabase.h"

#include "Sqlite.h"
#include "data/Connection.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "rules/LogRule.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <cmath>
#include <random>

namespace tesvane::bench {

namespace {

namespace names = data::names;

const QString insertHeaderSql = QStringLiteral(
    "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], [经手人], [材种], "
    "[根数], [材积], [价值]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString insertLineSql = QStringLiteral(
    "INSERT INTO [详单表] ([材种], [订单编号], [长], [高], [径], [根], [材积], [单价], [价值]) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString insertPriceSql = QStringLiteral(
    "INSERT INTO [单价表] ([类型], [长（M）], [宽、径（CM）], [高（CM）], [单价]) VALUES (?, ?, ?, ?, ?)");

const QStringList commonCustomers = {QStringLiteral("鑫达木业"), QStringLiteral("宏远林产"),
                                     QStringLiteral("华泰木材"), QStringLiteral("兴隆建材")};
const QStringList cities = {
    QStringLiteral("大连"), QStringLiteral("青岛"), QStringLiteral("天津"), QStringLiteral("上海"),
    QStringLiteral("广州"), QStringLiteral("南京"), QStringLiteral("苏州"), QStringLiteral("杭州"),
    QStringLiteral("宁波"), QStringLiteral("厦门"), QStringLiteral("福州"), QStringLiteral("武汉"),
    QStringLiteral("长沙"), QStringLiteral("成都"), QStringLiteral("重庆"), QStringLiteral("西安"),
    QStringLiteral("郑州"), QStringLiteral("济南"), QStringLiteral("沈阳"), QStringLiteral("满洲里")};
const QStringList trades = {
    QStringLiteral("永丰"), QStringLiteral("金源"), QStringLiteral("恒通"), QStringLiteral("顺发"),
    QStringLiteral("嘉禾"), QStringLiteral("瑞祥"), QStringLiteral("广源"), QStringLiteral("东升"),
    QStringLiteral("荣昌"), QStringLiteral("万和"), QStringLiteral("利民"), QStringLiteral("新华"),
    QStringLiteral("天成"), QStringLiteral("泰和"), QStringLiteral("长青"), QStringLiteral("森茂"),
    QStringLiteral("林海"), QStringLiteral("北方"), QStringLiteral("正大"), QStringLiteral("安泰")};
const QStringList handlers = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                              QStringLiteral("赵六"), QStringLiteral("刘七")};
const QStringList logSpecies = {QStringLiteral("樟子松"), QStringLiteral("落叶松"),
                                QStringLiteral("白松"), QStringLiteral("红松"),
                                QStringLiteral("桦木"), QStringLiteral("柞木")};
const QStringList sawnSpecies = {QStringLiteral("樟子松板材"), QStringLiteral("花旗松"),
                                 QStringLiteral("云杉"), QStringLiteral("辐射松")};

double round4(double x) { return std::round(x * 10000) / 10000; }
double round2(double x) { return std::round(x * 100) / 100; }

double logPrice(double length, int diameter) { return 800 + diameter * 15 + std::round(length * 2) * 10; }
double sawnPrice(int width, int height) { return 1200 + width * 10 + height * 20; }

struct Sizes
{
    double length;
    int diameter; // or width
    int height;   // sawn only
    int pieces;
};

class Filler
{
public:
    Filler(const sqlite::Connection &db, const QString &connectionName)
        : m_header(db, data::sql(QSqlDatabase::database(connectionName, false), insertHeaderSql)),
          m_line(db, data::sql(QSqlDatabase::database(connectionName, false), insertLineSql)),
          m_price(db, data::sql(QSqlDatabase::database(connectionName, false), insertPriceSql))
    {
    }

    QString error() const
    {
        for (const sqlite::Statement *s : {&m_header, &m_line, &m_price}) {
            if (!s->ok())
                return s->error();
        }
        return {};
    }

    int fillPrices()
    {
        int count = 0;
        for (int l = 0; l <= 30; ++l) {
            const double length = 2.0 + l * 0.2;
            for (int diameter = 4; diameter <= 60; diameter += 2)
                count += addPrice(names::logPriceKind, round4(length), diameter, 0, logPrice(length, diameter));
        }
        for (int l = 0; l <= 8; ++l) {
            const double length = 2.0 + l * 0.5;
            for (int width = 5; width <= 30; ++width) {
                for (int height = 2; height <= 10; ++height)
                    count += addPrice(names::sawnPriceKind, length, width, height, sawnPrice(width, height));
            }
        }
        return count;
    }

    // One order with its lines; false when a statement failed.
    bool addOrder(bool log, const QString &number, const QString &customer, const QDate &date,
                  const QString &handler, int lineCount)
    {
        const QString species = log ? logSpecies[m_random() % logSpecies.size()]
                                    : sawnSpecies[m_random() % sawnSpecies.size()];
        qint64 pieces = 0;
        qint64 volumeUnits = 0; // ten-thousandths
        qint64 valueUnits = 0;
        for (int i = 0; i < lineCount; ++i) {
            const Sizes s = log ? Sizes{2.0 + 0.2 * int(m_random() % 21), 8 + 2 * int(m_random() % 27), 0,
                                        1 + int(m_random() % 20)}
                                : Sizes{2.0 + 0.5 * int(m_random() % 9), 5 + int(m_random() % 26),
                                        2 + int(m_random() % 9), 1 + int(m_random() % 50)};
            const double length = round4(s.length);
            const double piece = log ? round4(double(rules::logPieceVolume(length, s.diameter)))
                                     : length * s.diameter * s.height / 10000.0;
            const double volume = round4(piece * s.pieces);
            const double price = log ? logPrice(length, s.diameter) : sawnPrice(s.diameter, s.height);
            const double value = round2(price * volume);
            m_line.reset();
            m_line.bind(1, species);
            m_line.bind(2, number);
            m_line.bind(3, length);
            if (!log)
                m_line.bind(4, qint64(s.height));
            m_line.bind(5, qint64(s.diameter));
            m_line.bind(6, qint64(s.pieces));
            m_line.bind(7, volume);
            m_line.bind(8, price);
            m_line.bind(9, value);
            if (!m_line.run())
                return false;
            pieces += s.pieces;
            volumeUnits += std::llround(volume * 10000);
            valueUnits += std::llround(value * 10000);
        }
        m_header.reset();
        m_header.bind(1, log ? names::logOrder : names::sawnOrder);
        m_header.bind(2, number);
        m_header.bind(3, customer);
        m_header.bind(4, date.toString(names::dateFormat));
        m_header.bind(5, handler);
        m_header.bind(6, species);
        m_header.bind(7, pieces);
        m_header.bind(8, volumeUnits / 10000.0);
        m_header.bind(9, valueUnits / 10000.0);
        return m_header.run();
    }

    std::mt19937 &random() { return m_random; }

private:
    int addPrice(const QString &kind, double length, int width, int height, double price)
    {
        m_price.reset();
        m_price.bind(1, kind);
        m_price.bind(2, length);
        m_price.bind(3, qint64(width));
        m_price.bind(4, qint64(height));
        m_price.bind(5, price);
        return m_price.run() ? 1 : 0;
    }

    sqlite::Statement m_header;
    sqlite::Statement m_line;
    sqlite::Statement m_price;
    std::mt19937 m_random{4814};
};

} // namespace

QString generateDatabase(const QString &path, int orders, SyntheticDatabase *facts)
{
    const QString connection = QStringLiteral("bench.generate");
    data::DatabaseOptions options;
    options.path = path;
    if (const QString error = data::openConnection(options, connection); !error.isEmpty())
        return error;

    QString error;
    {
        sqlite::Connection db(path);
        if (!db.ok() || !db.exec("PRAGMA synchronous=OFF; BEGIN")) {
            data::closeConnection(connection);
            return db.error();
        }
        Filler filler(db, connection);
        error = filler.error();
        *facts = {};
        facts->path = path;
        facts->orders = orders;
        if (error.isEmpty())
            facts->priceEntries = filler.fillPrices();

        const QDate first(2022, 1, 1);
        const int days = int(first.daysTo(QDate(2026, 12, 1)));
        const int perDay = qMax(1, (orders + days - 1) / days);
        const qint64 msStep = qMax<qint64>(1, 12LL * 3600 * 1000 / perDay);
        const int commonEvery = 100 / int(commonCustomers.size()); // each common name gets ~1 %
        std::mt19937 &random = filler.random();
        for (int i = 0; i < orders && error.isEmpty(); ++i) {
            const QDate date = first.addDays(qint64(i) * days / orders);
            const int dayIndex = int(i - qint64(first.daysTo(date)) * orders / days);
            const qint64 ms = 8LL * 3600 * 1000 + qMax(0, dayIndex) * msStep + i % 1000;
            const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms % (24LL * 3600 * 1000)));
            int lineCount = 1 + int(random() % 99);
            bool log = random() % 3 != 0;
            if (i == orders / 2 || i == orders / 2 + 1) {
                lineCount = i == orders / 2 ? 1000 : 500;
                log = true;
            }
            const QString number = (log ? QStringLiteral("YM") : QStringLiteral("JC"))
                                   + date.toString(QStringLiteral("yyyyMMdd"))
                                   + time.toString(QStringLiteral("HHmmsszzz"));
            QString customer;
            if (i % 100 < commonEvery * commonCustomers.size())
                customer = commonCustomers[(i % 100) / commonEvery];
            else
                customer = cities[random() % cities.size()] + trades[random() % trades.size()]
                           + QStringLiteral("木业");
            if (customer == commonCustomers.first())
                ++facts->commonCustomerOrders;
            if (!filler.addOrder(log, number, customer, date, handlers[random() % handlers.size()],
                                 lineCount)) {
                error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
                break;
            }
            facts->lines += lineCount;
            if (i == orders / 2)
                facts->order1000 = number;
            else if (i == orders / 2 + 1)
                facts->order500 = number;
        }
        if (error.isEmpty() && !db.exec("COMMIT"))
            error = db.error();
    }
    data::closeConnection(connection);
    facts->commonCustomer = commonCustomers.first();
    return error;
}

} // namespace tesvane::bench
