#pragma once

#include "RowSource.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <memory>

namespace tesvane::import {

class LimitedDevice;
class ZipArchive;

// The first sheet (or a named one) of an xlsx workbook, read row by row
// straight from the zip entry: shared strings, inline strings, numbers and
// formula cells by their cached value (a formula without one is marked);
// cells styled as dates are marked.
class XlsxSource : public RowSource
{
public:
    static std::unique_ptr<XlsxSource> open(const QString &path, const SourceOptions &options,
                                            QString *error);
    ~XlsxSource() override;

    bool next(SheetRow *row) override;
    QStringList mergedRanges() const override { return m_merged; }
    QList<int> hiddenColumns() const override { return m_hidden; }

private:
    XlsxSource() = default;
    bool readCell(SheetRow *row, int *nextColumn);
    void readMergedRanges();
    void readHiddenColumns(); // a <col> element: its columns if hidden

    std::unique_ptr<ZipArchive> m_zip;
    std::unique_ptr<QIODevice> m_sheetFile;
    std::unique_ptr<LimitedDevice> m_limited;
    QXmlStreamReader m_xml;
    QStringList m_sharedStrings;
    QStringList m_merged;
    QList<int> m_hidden;
    QList<bool> m_dateStyles; // per cell format (the s attribute)
    qint64 m_limit = 0;
    int m_lastRow = 0;
    bool m_inSheetData = false;
    bool m_done = false;
};

} // namespace tesvane::import
