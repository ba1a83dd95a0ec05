#include "components/serialio/capture_file.h"

#include "common/errors.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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
    m_path = path;
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        // A device (a printer port, say) cannot be appended to: it is written
        // to. A pipe nobody reads yet would hold the open for ever: it is
        // opened without waiting, then written to as any file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            if (error)
                *error = m_file.errorString();
            return false;
        }
    } else if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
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
