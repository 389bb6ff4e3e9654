#pragma once

#include <QMap>
#include <QString>

// Reads .xlsx workbooks back from their XML (unpacked with python3).
namespace tesvane::test {

struct XlsxCell
{
    QString value;
    bool number = false;
};

// Cells of the first worksheet by reference ("A1"), shared strings resolved.
QMap<QString, XlsxCell> worksheetCells(const QString &xlsx);

} // namespace tesvane::test
