// Exports that cannot be finished (a disk that fills up, /dev/full, a folder
// that is not there) report why, keep the old file byte for byte and leave no
// part of the new one; a device is written, never replaced.
#include "TestSupport.h"
#include "report/GridPrint.h"
#include "report/LinesXlsx.h"
#include "report/TallySheetPrint.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

using namespace tesvane::report;
using tesvane::test::FileSizeLimit;
using tesvane::test::folderEntries;

namespace {

using Export = std::function<bool(const QString &path, QString *error)>;

TallySheet sheet()
{
    TallySheet sheet;
    sheet.title = QStringLiteral("林海木材检尺码单");
    sheet.customer = QStringLiteral("王五");
    sheet.orderNumber = QStringLiteral("YM20261212103000123");
    sheet.orderKind = QStringLiteral("原木订单");
    for (int diameter = 10; diameter < 60; diameter += 2)
        sheet.lines.append({QStringLiteral("樟子松"), 6, diameter, QVariant(), 10, 0.1, 1200, 120});
    sheet.totalPieces = QStringLiteral("250");
    return sheet;
}

GridContent grid()
{
    GridContent grid;
    grid.title = QStringLiteral("订单编号：YM1");
    grid.headers = {QStringLiteral("材种"), QStringLiteral("根")};
    grid.widths = {80, 80};
    for (int i = 0; i < 40; ++i)
        grid.rows.append({QStringLiteral("樟子松"), QString::number(i)});
    return grid;
}

Export exportNamed(const QString &name)
{
    if (name == QLatin1String("sheet pdf"))
        return [](const QString &path, QString *error) { return writeTallySheetPdf(sheet(), path, error); };
    if (name == QLatin1String("grid pdf"))
        return [](const QString &path, QString *error) { return writeGridPdf(grid(), path, error); };
    return [](const QString &path, QString *error) { return writeLinesXlsx(sheet(), path, error); };
}

// Neither a regular file nor a folder: a device or a pipe.
bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

class ExportFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void failedExportKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("exporter");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason"); // part of the message
        for (const QString exporter : {"sheet pdf", "grid pdf", "xlsx"}) {
            const QByteArray name = exporter.toUtf8();
            QTest::newRow((name + ", disk fills up").constData())
                << exporter << "full disk" << "File too large";
            QTest::newRow((name + ", link to /dev/full").constData())
                << exporter << "dev full" << "No space left on device";
            QTest::newRow((name + ", missing folder").constData())
                << exporter << "missing folder" << "";
        }
    }

    void failedExportKeepsTheOldFile()
    {
        QFETCH(QString, exporter);
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("order.out"));
        const QByteArray good = "a good sheet written earlier\n";
        if (failure == QLatin1String("full disk")) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(good) == good.size());
            old.close();
        } else if (failure == QLatin1String("dev full")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), target));
        } else {
            target = dir.filePath(QStringLiteral("gone/order.out"));
        }
        const QStringList before = folderEntries(dir.path());

        QString error;
        bool written = true;
        {
            // Far less than any of the files needs.
            std::optional<FileSizeLimit> fullDisk;
            if (failure == QLatin1String("full disk"))
                fullDisk.emplace(1024);
            written = exportNamed(exporter)(target, &error);
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));

        QCOMPARE(folderEntries(dir.path()), before);
        if (QFile::exists(target) && !QFileInfo(target).isSymLink()) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), good);
        }
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("order.out"))).isSymLink()
                == (failure == QLatin1String("dev full")));
        QVERIFY(isSpecialFile(QStringLiteral("/dev/full")));
    }

    void pipeIsWrittenNotReplaced_data()
    {
        QTest::addColumn<QString>("exporter");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("sheet pdf") << "sheet pdf" << QByteArray("%PDF");
        QTest::newRow("grid pdf") << "grid pdf" << QByteArray("%PDF");
        QTest::newRow("xlsx") << "xlsx" << QByteArray("PK");
    }

    // What is not a regular file (a pipe, /dev/stdout) receives the bytes;
    // renaming a temporary file over it would replace the pipe itself.
    void pipeIsWrittenNotReplaced()
    {
        QFETCH(QString, exporter);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("sheet.out"));
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QProcess reader;
        reader.start(QStringLiteral("cat"), {pipe});
        QVERIFY(reader.waitForStarted());

        QString error;
        QVERIFY2(exportNamed(exporter)(pipe, &error), qPrintable(error));
        if (!reader.waitForFinished(10000))
            reader.kill();
        QVERIFY2(reader.readAllStandardOutput().startsWith(start), "nothing came through the pipe");
        QVERIFY(isSpecialFile(pipe));
        QCOMPARE(folderEntries(dir.path()), QStringList{"sheet.out"});
    }
};

QTEST_MAIN(ExportFailuresTest)
#include "test_export_failures.moc"
