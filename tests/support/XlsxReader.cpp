#include "XlsxReader.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace tesvane::test {

namespace {

QString zipMember(const QString &zip, const QString &member)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                  zip, member});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("unzip %s: %s", qPrintable(member), python.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace

QMap<QString, XlsxCell> worksheetCells(const QString &xlsx)
{
    QStringList shared;
    QXmlStreamReader strings(zipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    }
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader sheet(zipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString reference;
    QString type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == QLatin1String("c")) {
            reference = sheet.attributes().value(QLatin1String("r")).toString();
            type = sheet.attributes().value(QLatin1String("t")).toString();
        } else if (sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            if (type == QLatin1String("s"))
                cells[reference] = {shared.value(v.toInt()), false};
            else
                cells[reference] = {v, type.isEmpty() || type == QLatin1String("n")};
        }
    }
    return cells;
}

} // namespace tesvane::test
