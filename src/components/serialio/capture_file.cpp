#include "components/serialio/capture_file.h"

#include "common/errors.h"

#include <QFileInfo>

CaptureFile::CaptureFile(QObject *parent) : QObject(parent)
{
    m_flush.setInterval(FlushMs);
    connect(&m_flush, &QTimer::timeout, this, [this] { runGuarded([this] { writeOut(); }); });
}

CaptureFile::~CaptureFile()
{
    // Destroyed with its window, whose other parts may be gone already: a
    // last write that fails now tells nobody.
    blockSignals(true);
    stop();
}

bool CaptureFile::start(const QString &path, QString *error)
{
    stop();
    m_file.setFileName(path);
    // A device (a printer port, say) cannot be appended to: it is written to.
    const QIODevice::OpenMode mode = QFileInfo(path).exists() && !QFileInfo(path).isFile()
                                         ? QIODevice::WriteOnly
                                         : QIODevice::WriteOnly | QIODevice::Append;
    if (!m_file.open(mode | QIODevice::Unbuffered)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    m_buffer.reserve(BufferSize);
    m_flush.start();
    return true;
}

void CaptureFile::stop()
{
    if (!m_file.isOpen())
        return;
    writeOut();
    m_file.close();
    m_flush.stop();
}

void CaptureFile::append(const QByteArray &bytes)
{
    if (!m_file.isOpen())
        return;
    m_buffer += bytes;
    if (m_buffer.size() >= BufferSize)
        writeOut();
}

bool CaptureFile::writeOut()
{
    if (!m_file.isOpen() || m_buffer.isEmpty())
        return true;
    // Unbuffered: a short or failed write shows here, not at some later close.
    const qint64 written = m_file.write(m_buffer);
    if (written == m_buffer.size()) {
        m_buffer.truncate(0); // keeps its room
        return true;
    }
    m_error = m_file.errorString();
    m_buffer.clear();
    m_file.close();
    m_flush.stop();
    emit failed();
    return false;
}
