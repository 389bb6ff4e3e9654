#pragma once

#include "RowSource.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace tesvane::import {

// A CSV file read record by record. UTF-16 with a byte order mark (a
// spreadsheet's "Unicode text") as UTF-16, valid UTF-8 (with or without a
// byte order mark) as UTF-8, anything else as GB18030, as Chinese
// spreadsheet programs save; the delimiter (comma, semicolon or tab) is the
// one the first non-empty line uses most outside quotes.
class CsvSource : public RowSource
{
public:
    // nullptr and *error when the file cannot be read or is no text.
    static std::unique_ptr<CsvSource> open(const QString &path, QString *error);

    bool next(SheetRow *row) override;

    QString encodingName() const { return m_encoding; }
    QChar delimiter() const { return m_delimiter; }

private:
    CsvSource() = default;
    // Decodes the next chunk of the file into the buffer; false at its end.
    bool fill();
    // The next character, or none at the end of the file.
    bool take(QChar *c);
    void putBack() { --m_pos; }

    QFile m_file;
    QString m_encoding;
    // Made once the encoding is known.
    std::optional<QStringDecoder> m_decoder;
    QString m_buffer;
    qsizetype m_pos = 0;
    QChar m_delimiter = u',';
    int m_record = 0;
    bool m_atEnd = false;
    bool m_cutAtEnd = false; // the file ends inside a UTF-8 character
};

} // namespace tesvane::import
