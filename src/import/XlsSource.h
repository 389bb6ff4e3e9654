#pragma once

#include "RowSource.h"

namespace tesvane::import {

// A sheet of a legacy .xls workbook (BIFF), read through FreeXL. A BIFF
// sheet holds at most 65,536 rows, so reading it cell by cell from FreeXL's
// parsed copy is fine.
class XlsSource : public RowSource
{
public:
    static std::unique_ptr<XlsSource> open(const QString &path, const SourceOptions &options,
                                           QString *error);
    ~XlsSource() override;

    bool next(SheetRow *row) override;

private:
    XlsSource() = default;

    const void *m_handle = nullptr;
    unsigned int m_rows = 0;
    unsigned short m_columns = 0;
    unsigned int m_nextRow = 0;
};

} // namespace tesvane::import
