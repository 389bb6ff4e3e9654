// import-20000 and import-preview: a supplier's packing list of 20,000 rows
// (xlsx) read, checked, grouped into tally lines and saved, against the same
// cells read with the same zip library and XML reader alone and the same
// rows inserted through SQLite's C API.
#include "PackingFiles.h"
#include "Workloads.h"

#include "app/OrderDeletion.h"
#include "data/Names.h"
#include "data/Sql.h"
#include "import/ImportSave.h"
#include "import/PackingList.h"
#include "import/TallyGrouping.h"
#include "editor/OrderNumber.h"

#include <unzip.h>

#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

namespace tesvane::bench {

namespace {

constexpr int packingRows = 20000;

struct RawRow
{
    QString bundle;
    QString species;
    double length = 0;
    int diameter = 0;
    qint64 pieces = 0;
    double declared = 0;
};

// Feeds a zip entry to an XML reader as it inflates (minizip alone).
class EntryFeed
{
public:
    EntryFeed(unzFile zip, QXmlStreamReader *xml) : m_zip(zip), m_xml(xml) {}
    // More data for the reader; false at the end of the entry.
    bool more()
    {
        const int got = unzReadCurrentFile(m_zip, m_buffer, sizeof m_buffer);
        if (got <= 0)
            return false;
        m_xml->addData(QByteArray(m_buffer, got));
        return true;
    }

private:
    unzFile m_zip;
    QXmlStreamReader *m_xml;
    char m_buffer[64 * 1024];
};

// The next token, feeding more of the entry while the reader runs dry.
QXmlStreamReader::TokenType nextToken(QXmlStreamReader &xml, EntryFeed &feed)
{
    for (;;) {
        const auto token = xml.readNext();
        if (token != QXmlStreamReader::Invalid
            || xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !feed.more())
            return token;
    }
}

// The baseline's reading: shared strings and the first sheet's cells, with
// the same zip library and XML reader, no checks.
QString readCells(const QString &path, QList<RawRow> *rows, int maxRows = -1)
{
    unzFile zip = unzOpen64(path.toUtf8().constData());
    if (!zip)
        return QStringLiteral("cannot open %1").arg(path);
    const std::unique_ptr<void, int (*)(unzFile)> closer(zip, unzClose);
    QStringList shared;
    if (unzLocateFile(zip, "xl/sharedStrings.xml", 2) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        QXmlStreamReader xml;
        EntryFeed feed(zip, &xml);
        bool inText = false;
        for (auto token = nextToken(xml, feed); token != QXmlStreamReader::Invalid
                                                && token != QXmlStreamReader::EndDocument;
             token = nextToken(xml, feed)) {
            if (token == QXmlStreamReader::StartElement && xml.name() == u"t") {
                inText = true;
                shared << QString();
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"t") {
                inText = false;
            } else if (token == QXmlStreamReader::Characters && inText) {
                shared.last() += xml.text();
            }
        }
        unzCloseCurrentFile(zip);
    }
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 2) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return QStringLiteral("no sheet");
    QXmlStreamReader xml;
    EntryFeed feed(zip, &xml);
    RawRow row;
    int column = 0;
    bool firstRow = true;
    bool inValue = false;
    QString type;
    QString v;
    for (auto token = nextToken(xml, feed); token != QXmlStreamReader::Invalid
                                            && token != QXmlStreamReader::EndDocument;
         token = nextToken(xml, feed)) {
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"row") {
                row = {};
                column = 0;
            } else if (xml.name() == u"c") {
                type = xml.attributes().value(QStringLiteral("t")).toString();
            } else if (xml.name() == u"v") {
                inValue = true;
                v.clear();
            }
        } else if (token == QXmlStreamReader::Characters && inValue) {
            v += xml.text();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"v") {
            inValue = false;
            {
                const QString text = type == u"s" ? shared.value(v.toInt()) : v;
                switch (column++) {
                case 0: row.bundle = text; break;
                case 1: row.species = text; break;
                case 2: row.length = text.toDouble(); break;
                case 3: row.diameter = text.toInt(); break;
                case 4: row.pieces = text.toLongLong(); break;
                case 5: row.declared = text.toDouble(); break;
                default: break;
                }
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
            if (!firstRow)
                rows->append(row);
            firstRow = false;
            if (maxRows > 0 && rows->size() >= maxRows)
                break;
        }
    }
    unzCloseCurrentFile(zip);
    return xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError
               ? xml.errorString()
               : QString();
}

using LineKey = std::tuple<QString, double, int>;

const QString insertHeader = QStringLiteral(
    "INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [经手人], [材种], [检尺日期], "
    "[根数], [材积], [价值]) VALUES ('原木订单', ?, '东港木业', '李四', '樟子松', '2026-12-13', ?, ?, 0)");
const QString insertLine = QStringLiteral(
    "INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [根], [材积], [单价], [价值]) "
    "VALUES (?, ?, ?, ?, ?, ?, 0, NULL)");
const QString insertPacking = QStringLiteral(
    "INSERT INTO [来货码单表] ([订单编号], [行号], [捆号], [材种], [长], [径], [根], [来货材积], "
    "[来货检尺法]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'JAS')");

} // namespace

PairTiming importRows(BenchContext &ctx)
{
    const int rowCount = ctx.quick ? 2000 : packingRows;
    const QString path = ctx.scratchDir + QStringLiteral("/packing-%1.xlsx").arg(rowCount);
    if (const QString error = writePackingList(path, rowCount); !error.isEmpty())
        return {0, 0, error};

    // The volume of each line as the program computes it, for the baseline's
    // inserts (not timed).
    QHash<QString, double> lineVolumes;
    {
        const import::PackingList list = import::readPackingList(path, {});
        const auto grouping = import::groupRows(list.rows, {}, [](const QString &, const QString &, QString *) {
            return std::optional<QString>(QStringLiteral("0"));
        });
        if (!list.ok() || !grouping.ok())
            return {0, 0, QStringLiteral("import-20000: the packing list does not import")};
        for (const editor::TallyLine &line : grouping.lines)
            lineVolumes.insert(line.species + u'|' + import::lengthText(line.length.toDouble()) + u'|'
                                   + QString::number(line.diameter.toLongLong()),
                               line.volume.toDouble());
    }

    QString programNumber;
    qint64 programPieces = 0;
    Step program;
    program.body = [&] {
        const import::PackingList list = import::readPackingList(path, {});
        if (!list.ok())
            return QStringLiteral("import-20000: ") + list.error + list.problemText();
        QString error;
        const auto price = import::priceSource(ctx.db, QStringLiteral("0"), &error);
        const auto grouping = import::groupRows(list.rows, {}, *price);
        const auto saved = import::saveImportedOrder(
            ctx.db, {"东港木业", "李四", {}, QDate(2026, 12, 13), "JAS", std::nullopt}, path,
            list.rows, grouping);
        programNumber = saved.number;
        programPieces = grouping.sums.pieces;
        return saved.ok ? QString() : QStringLiteral("import-20000: ") + saved.error;
    };
    program.cleanUp = [&] { return app::deleteOrder(ctx.db, programNumber); };

    QString baselineNumber;
    qint64 baselinePieces = 0;
    Step baseline;
    baseline.prepare = [&] {
        baselineNumber = editor::makeOrderNumber(QStringLiteral("YB"));
        return QString();
    };
    baseline.body = [&]() -> QString {
        QList<RawRow> rows;
        if (QString error = readCells(path, &rows); !error.isEmpty())
            return error;
        QHash<QString, qint64> pieces;
        QStringList order;
        for (const RawRow &row : rows) {
            const QString key = row.species + u'|' + QString::number(row.length) + u'|'
                                + QString::number(row.diameter);
            if (!pieces.contains(key))
                order << key;
            pieces[key] += row.pieces;
        }
        sqlite::Statement header(*ctx.raw, data::sql(ctx.db, insertHeader));
        sqlite::Statement line(*ctx.raw, data::sql(ctx.db, insertLine));
        sqlite::Statement packing(*ctx.raw, data::sql(ctx.db, insertPacking));
        if (!header.ok() || !line.ok() || !packing.ok())
            return header.error() + line.error() + packing.error();
        sqlite3_exec(ctx.raw->handle(), "BEGIN", nullptr, nullptr, nullptr);
        baselinePieces = 0;
        double volume = 0;
        for (const QString &key : order) {
            const QStringList parts = key.split(u'|');
            const double lineVolume = std::round(lineVolumes.value(key) * 10000) / 10000;
            line.reset();
            line.bind(1, baselineNumber);
            line.bind(2, parts.at(0));
            line.bind(3, parts.at(1).toDouble());
            line.bind(4, parts.at(2).toLongLong());
            line.bind(5, pieces.value(key));
            line.bind(6, lineVolume);
            if (!line.run())
                return line.error();
            baselinePieces += pieces.value(key);
            volume += lineVolume;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const RawRow &row = rows.at(i);
            packing.reset();
            packing.bind(1, baselineNumber);
            packing.bind(2, qint64(i + 2));
            packing.bind(3, row.bundle);
            packing.bind(4, row.species);
            packing.bind(5, row.length);
            packing.bind(6, qint64(row.diameter));
            packing.bind(7, row.pieces);
            packing.bind(8, row.declared);
            if (!packing.run())
                return packing.error();
        }
        header.bind(1, baselineNumber);
        header.bind(2, baselinePieces);
        header.bind(3, volume);
        if (!header.run())
            return header.error();
        return sqlite3_exec(ctx.raw->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK
                   ? QString()
                   : QString::fromUtf8(sqlite3_errmsg(ctx.raw->handle()));
    };
    baseline.cleanUp = [&] { return app::deleteOrder(ctx.db, baselineNumber); };
    PairTiming timing = timePair(ctx.runs, program, baseline);
    if (timing.error.isEmpty() && programPieces != baselinePieces)
        timing.error = QStringLiteral("import-20000: %1 pieces imported, the baseline found %2")
                           .arg(programPieces)
                           .arg(baselinePieces);
    return timing;
}

PairTiming importPreview(BenchContext &ctx)
{
    const int rowCount = ctx.quick ? 2000 : packingRows;
    const QString path = ctx.scratchDir + QStringLiteral("/packing-%1.xlsx").arg(rowCount);
    if (const QString error = writePackingList(path, rowCount); !error.isEmpty())
        return {0, 0, error};
    Step program;
    program.body = [&] {
        const import::Preview preview = import::readPreview(path, {}, 20);
        return preview.rows.size() == 20 ? preview.error
                                         : QStringLiteral("import-preview: %1 rows").arg(preview.rows.size());
    };
    Step baseline;
    baseline.body = [&] {
        QList<RawRow> rows;
        return readCells(path, &rows, 20);
    };
    return timePair(ctx.runs, program, baseline);
}

} // namespace tesvane::bench
