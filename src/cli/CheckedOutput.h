#pragma once

#include <QString>
#include <cstdio>
#include <string_view>

namespace tesvane::cli {

// Text a command writes to standard output (or any stream): every write
// and the final flush are checked, so a result that did not get out (a
// full disk, a closed pipe) is reported instead of ending with success.
class CheckedOutput
{
public:
    explicit CheckedOutput(std::FILE *stream) : m_stream(stream) {}

    void write(std::string_view bytes);
    void write(const QString &text); // as UTF-8

    // Flushes the stream: true when every byte written so far got out.
    [[nodiscard]] bool finish();

    // Why the output was lost, for the user (the system's words after
    // "详情："); empty while nothing failed.
    QString failure() const { return m_failure; }

private:
    void noteFailure(int systemError);

    std::FILE *m_stream;
    QString m_failure;
};

// Writes the whole text and flushes: empty text when it got out, else why
// not (CheckedOutput::failure).
QString writeChecked(std::FILE *stream, const QString &text);

// Tells a command's failure on `err` ("tesvane: " and the message) and
// gives its exit status, 1.
int failWith(std::FILE *err, const QString &message);

} // namespace tesvane::cli
