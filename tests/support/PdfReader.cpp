#include "PdfReader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tesvane::test {

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString &path, int page, const QRectF &cropMm)
{
    // -layout keeps each printed row on one line of text.
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    if (!cropMm.isNull()) {
        // pdftotext crops in pixels at its resolution; 72 dpi makes them points.
        const auto points = [](double mm) { return QString::number(qRound(mm * 72 / 25.4)); };
        arguments << QStringLiteral("-r") << QStringLiteral("72") << QStringLiteral("-x")
                  << points(cropMm.x()) << QStringLiteral("-y") << points(cropMm.y())
                  << QStringLiteral("-W") << points(cropMm.width()) << QStringLiteral("-H")
                  << points(cropMm.height());
    }
    arguments << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QString squeezed(const QString &text)
{
    QString result = text;
    result.remove(QRegularExpression(QStringLiteral("\\s+")));
    return result;
}

QList<PdfWord> pdfWords(const QString &path, int page)
{
    const QString xhtml = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                               QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const auto mm = [](const QString &points) { return points.toDouble() * 25.4 / 72; };
    QList<PdfWord> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(xhtml)) {
        const QPointF topLeft(mm(match.captured(1)), mm(match.captured(2)));
        const QPointF bottomRight(mm(match.captured(3)), mm(match.captured(4)));
        QString text = match.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

int pdfPageCount(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QImage pdfPage(const QString &path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

int occurrences(const QString &haystack, const QString &needle)
{
    return int(haystack.count(needle));
}

} // namespace tesvane::test
