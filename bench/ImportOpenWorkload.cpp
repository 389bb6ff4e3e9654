// import-open: the import window's opening of each kind of file it takes,
// at its worst size, through the window's own session: the time from the
// file chosen to its preview (titles, mapping, first rows) or its message,
// against the file's content read whole (a CSV's bytes, every entry of an
// xlsx inflated).
#include "MainListMemory.h"
#include "PackingFiles.h"
#include "Workloads.h"

#include "import/ImportSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <unzip.h>

namespace tesvane::bench {

namespace {

struct OpenedFile
{
    QString name;
    QString path;
    QString message; // how the preview's message begins; empty: the file opens
    int rows = 0;    // rows its check finds when it opens
};

// Every entry of a zip (xlsx) inflated with minizip, in blocks of 1 MiB.
QString inflateEntries(const QString &path)
{
    unzFile zip = unzOpen64(path.toUtf8().constData());
    if (!zip)
        return QStringLiteral("cannot open %1").arg(path);
    const std::unique_ptr<void, int (*)(unzFile)> closer(zip, unzClose);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            return QStringLiteral("cannot inflate an entry of %1").arg(path);
        int got = 0;
        while ((got = unzReadCurrentFile(zip, block.data(), unsigned(block.size()))) > 0) {
        }
        if (unzCloseCurrentFile(zip) != UNZ_OK || got < 0)
            return QStringLiteral("cannot inflate an entry of %1").arg(path);
    }
    return {};
}

// The baseline: the file's content read whole, in blocks of 1 MiB.
QString readContent(const QString &path)
{
    if (path.endsWith(QLatin1String(".xlsx")))
        return inflateEntries(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 got; (got = file.read(block.data(), block.size())) > 0;)
        total += got;
    return total == file.size() ? QString() : QStringLiteral("%1: read %2 bytes").arg(path).arg(total);
}

// Empty when the preview is what the window must show for the file.
QString previewOutcome(const OpenedFile &file, const import::ImportSession &session, const QString &error)
{
    if (!file.message.isEmpty())
        return error.startsWith(file.message)
                   ? QString()
                   : QStringLiteral("%1: the message should begin “%2”, it is “%3”").arg(file.name, file.message, error);
    if (!error.isEmpty())
        return QStringLiteral("%1: %2").arg(file.name, error);
    const qsizetype shown = session.preview().rows.size();
    return shown == import::ImportSession::previewRows
               ? QString()
               : QStringLiteral("%1: %2 rows previewed").arg(file.name).arg(shown);
}

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

PairTiming importOpen(BenchContext &ctx)
{
    const int csvRows = ctx.quick ? 20000 : 1000000;
    const int xlsxRows = ctx.quick ? 5000 : 200000;
    const int emptyStrings = ctx.quick ? 4000000 : 40000000; // both beyond the reader's budget
    const int xlsRows = 65535; // under its title row
    const QString dir = ctx.scratchDir;
    QList<OpenedFile> files = {
        {QStringLiteral("csv of %1 rows").arg(csvRows), dir + QStringLiteral("/open-rows.csv"), {}, csvRows},
        {QStringLiteral("xlsx of %1 rows").arg(xlsxRows), dir + QStringLiteral("/open-rows.xlsx"), {}, xlsxRows},
        {QStringLiteral("csv title row of 1000000 columns"), dir + QStringLiteral("/open-wide.csv"),
         QStringLiteral("第 1 行"), 0},
        {QStringLiteral("xlsx of %1 shared strings").arg(emptyStrings), dir + QStringLiteral("/open-strings.xlsx"),
         QStringLiteral("xlsx 表格的共享文本太多"), 0},
    };
    for (const QString &error : {writePackingCsv(files[0].path, csvRows), writePackingList(files[1].path, xlsxRows),
                                 writeWideTitleCsv(files[2].path, 1000000),
                                 writeSharedStringsXlsx(files[3].path, emptyStrings)}) {
        if (!error.isEmpty())
            return {0, 0, error};
    }
    // An xls holds 65,536 rows at most; LibreOffice makes it in some
    // seconds, too slow a start for --quick.
    if (!ctx.quick) {
        const OpenedFile xls{QStringLiteral("xls of %1 rows").arg(xlsRows), dir + QStringLiteral("/open-sheet.xls"),
                             {}, xlsRows};
        bool missing = false;
        if (const QString error = writePackingXls(xls.path, xlsRows, dir + QStringLiteral("/soffice"), &missing);
            !error.isEmpty())
            return {0, 0, error};
        if (missing)
            say(QStringLiteral("import-open: no xls (soffice is not installed to make one)"));
        else
            files.append(xls);
    }
    QSettings settings(dir + QStringLiteral("/import-open.ini"), QSettings::IniFormat);
    const auto session = [&] {
        return import::ImportSession(ctx.db, import::MappingMemory(&settings, QStringLiteral("import-mappings")));
    };

    PairTiming slowest;
    for (const OpenedFile &file : files) {
        const bool peakFromHere = resetPeakRss();
        Step program;
        program.body = [&] {
            import::ImportSession opening = session();
            const QString error = opening.openPreview(file.path);
            return previewOutcome(file, opening, error);
        };
        Step baseline;
        baseline.body = [&] { return readContent(file.path); };
        const PairTiming timing = timePair(ctx.runs, program, baseline);
        if (!timing.error.isEmpty())
            return timing;

        // Then the window checks every row: the totals' time, once.
        QString checked = QStringLiteral("no check (the message ends it)");
        if (file.message.isEmpty()) {
            import::ImportSession opening = session();
            QElapsedTimer timer;
            timer.start();
            QString error = opening.openPreview(file.path);
            if (error.isEmpty())
                error = opening.checkRows();
            const qint64 ms = timer.elapsed();
            if (!error.isEmpty())
                return {0, 0, QStringLiteral("%1: %2").arg(file.name, error)};
            if (opening.list().rows.size() != file.rows)
                return {0, 0, QStringLiteral("%1: %2 rows checked").arg(file.name).arg(opening.list().rows.size())};
            checked = QStringLiteral("every row checked and totalled %1 ms").arg(ms);
        }
        say(QStringLiteral("import-open %1 (%2 MB): preview %3 ms, %4; peak RSS %5 MiB%6")
                .arg(file.name)
                .arg(QFile(file.path).size() / 1e6, 0, 'f', 1)
                .arg(timing.programMs, 0, 'f', 1)
                .arg(checked)
                .arg(peakRssBytes() / 1048576, 0, 'f', 0)
                .arg(peakFromHere ? QString() : QStringLiteral(" (since the bench began)")));
        if (timing.programMs > slowest.programMs)
            slowest = timing;
    }
    return slowest;
}

} // namespace tesvane::bench
