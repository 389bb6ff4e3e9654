#pragma once

#include <QIODevice>

namespace tesvane::import {

// Reads another device up to a number of bytes and fails past it: an
// entry of a zip file may unpack to far more than the file's size.
class LimitedDevice : public QIODevice
{
public:
    LimitedDevice(QIODevice *source, qint64 limit) : m_source(source), m_limit(limit) {}

    bool exceeded() const { return m_exceeded; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_read >= m_limit) {
            // One byte more tells a source that ends exactly at the limit
            // from one that goes on.
            char probe;
            if (m_source->read(&probe, 1) == 1)
                m_exceeded = true;
            return m_exceeded ? -1 : 0;
        }
        const qint64 got = m_source->read(data, qMin(maxSize, m_limit - m_read));
        if (got > 0)
            m_read += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    qint64 m_limit;
    qint64 m_read = 0;
    bool m_exceeded = false;
};

} // namespace tesvane::import
