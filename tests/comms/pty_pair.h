#pragma once

// A fresh pseudo-terminal pair made by socat, its two ends linked inside the
// test's working folder. Shared by the serial tests (included, not compiled).

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

class PtyPair
{
public:
    PtyPair()
    {
        static int serial = 0;
        const QString stem = QDir::currentPath() + QStringLiteral("/pty%1_%2").arg(::getpid()).arg(serial++);
        a = stem + QStringLiteral("A");
        b = stem + QStringLiteral("B");
        QFile::remove(a);
        QFile::remove(b);
        m_socat.setProgram(QStringLiteral("socat"));
        m_socat.setArguments({QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat.start();
        QElapsedTimer t;
        t.start();
        while (!(QFileInfo::exists(a) && QFileInfo::exists(b)) && t.elapsed() < 5000)
            QTest::qWait(5);
        // socat makes the links a moment before it serves the pair.
        QTest::qWait(30);
    }
    ~PtyPair()
    {
        closePeer();
        stop();
    }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool ready() const { return QFileInfo::exists(a) && QFileInfo::exists(b); }

    // The far end (b), opened raw and non-blocking, for the test to talk to.
    int peer()
    {
        if (m_fd < 0) {
            m_fd = ::open(QFile::encodeName(b).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (m_fd >= 0) {
                termios t{};
                ::tcgetattr(m_fd, &t);
                ::cfmakeraw(&t);
                ::tcsetattr(m_fd, TCSANOW, &t);
            }
        }
        return m_fd;
    }
    void closePeer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    void write(const QByteArray &bytes)
    {
        const int fd = peer();
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else
                QTest::qWait(1);
        }
    }
    // Everything that arrives at the far end within ms milliseconds (the event
    // loop keeps running meanwhile).
    QByteArray readFor(int ms)
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        do {
            QTest::qWait(10);
            out += drain();
        } while (t.elapsed() < ms);
        return out;
    }
    QByteArray drain()
    {
        QByteArray out;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(peer(), buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, n);
        }
        return out;
    }
    // Ends socat: both ends vanish.
    void stop()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(2000)) {
                m_socat.kill();
                m_socat.waitForFinished(2000);
            }
        }
    }

    QString a, b;

private:
    QProcess m_socat;
    int m_fd = -1;
};
