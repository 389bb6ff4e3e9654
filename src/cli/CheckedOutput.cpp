#include "CheckedOutput.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>

namespace tesvane::cli {

void CheckedOutput::noteFailure(int systemError)
{
    if (!m_failure.isEmpty())
        return;
    m_failure = QStringLiteral("结果没有完整写出（标准输出无法写入，可能是磁盘已满）。");
    if (systemError != 0)
        m_failure += QStringLiteral("详情：") + QString::fromLocal8Bit(std::strerror(systemError));
}

void CheckedOutput::write(std::string_view bytes)
{
    if (bytes.empty() || !m_failure.isEmpty())
        return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_stream) != bytes.size())
        noteFailure(errno);
}

void CheckedOutput::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    write(std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool CheckedOutput::finish()
{
    errno = 0;
    // A buffered write fails only here, when the buffer goes to the file.
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        noteFailure(errno);
    return m_failure.isEmpty();
}

QString writeChecked(std::FILE *stream, const QString &text)
{
    CheckedOutput output(stream);
    output.write(text);
    return output.finish() ? QString() : output.failure();
}

int failWith(std::FILE *err, const QString &message)
{
    // Nothing is left to tell when even the error stream is gone.
    (void)writeChecked(err, QStringLiteral("tesvane: ") + message + QLatin1Char('\n'));
    return 1;
}

} // namespace tesvane::cli
