// Network tester under load, all on 127.0.0.1 with ports the system picks:
// a keystroke answered to a UDP peer, a client's data shown in its tab,
// 1,000 TCP clients connecting and closing, and 100,000 UDP datagrams sent as
// fast as a thread can, with the longest stall of the user-interface thread.
#include "bench_support.h"

#include "common/field_write.h"
#include "comms/network_window.h"
#include "components/socketio/ip_socket.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace
{

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Longest gap between two turns of the event loop, seen by a 1 ms timer: on
// the wall clock, and in processor time of the user-interface thread (the
// part of a stall that is our own work, not waiting for a processor on a
// loaded machine).
class StallMeter
{
public:
    StallMeter()
    {
        m_clock.start();
        m_lastCpu = threadCpuMs();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const double cpu = threadCpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_gaps.push_back(now - m_last);
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
        m_timer.start(1);
    }
    // The longest gap, and how often long gaps came: on a shared virtual
    // machine a single gap can be a pause of the whole machine.
    QString text() const
    {
        std::vector<qint64> gaps = m_gaps;
        std::sort(gaps.begin(), gaps.end());
        const qint64 p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
        const auto over = std::count_if(gaps.begin(), gaps.end(), [](qint64 g) { return g >= 50; });
        return QStringLiteral("longest stall %1 ms (%2 ms of processor time), 99th percentile %3 ms, "
                              "%4 of %5 gaps of 50 ms or more")
            .arg(m_longest)
            .arg(m_longestCpu, 0, 'f', 1)
            .arg(p99)
            .arg(over)
            .arg(gaps.size());
    }
    double longestCpu() const { return m_longestCpu; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0, m_longest = 0;
    std::vector<qint64> m_gaps;
    double m_lastCpu = 0, m_longestCpu = 0;
};

void waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void goOnline(TMarvo_network &w, quint16 port, bool udp)
{
    field::write(w.findChild<QLineEdit *>(QStringLiteral("ePort")), QString::number(port));
    if (udp)
        w.btn_UDPClick();
    else
        field::setChecked(w.findChild<QCheckBox *>(QStringLiteral("chOnline")), true);
}

void goOffline(TMarvo_network &w)
{
    field::setChecked(w.findChild<QCheckBox *>(QStringLiteral("chOnline")), false);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bool ok = true;
    // One part only when named on the command line: keystroke, chunk, tcp, udp.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto runs = [&](const char *part) { return only.isEmpty() || only == QLatin1String(part); };

    // Keystroke in the terminal area: echo, one datagram to the peer, a log entry.
    if (runs("keystroke")) {
        TMarvo_network w;
        w.show();
        const quint16 port = freePort();
        goOnline(w, port, true);
        QUdpSocket peer;
        peer.bind(QHostAddress::LocalHost, 0);
        peer.writeDatagram("hello", QHostAddress::LocalHost, port);
        auto *memo = w.findChild<QPlainTextEdit *>(QStringLiteral("Memo2"));
        auto *logArea = w.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        waitUntil([&] { return !memo->toPlainText().isEmpty(); }, 2000);
        benchMedianMs(
            "keystroke: echo, datagram out, log entry", 300,
            [&](int i) {
                sendKey(memo, Qt::Key_A + i % 26, QString(QChar('a' + i % 26)));
                memo->repaint();
                logArea->repaint();
            },
            [&] {
                while (peer.hasPendingDatagrams())
                    peer.receiveDatagram();
            });
        goOffline(w);
    }

    // A client's data in its tab: 8 KiB of random bytes (one read).
    if (runs("chunk")) {
        TMarvo_network w;
        w.show();
        const quint16 port = freePort();
        goOnline(w, port, false);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in to = loopback(port);
        ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("pgConnections"));
        waitUntil([&] { return tabs->count() == 1; }, 2000);
        IpSocket *client = w.findChild<IpSocket *>(QStringLiteral("nrSocket1"))->connections().first();
        QByteArray block(8 * 1024, Qt::Uninitialized);
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        qint64 shown = 0;
        QObject::connect(client, &IpSocket::received, [&](const QByteArray &b) { shown += b.size(); });
        benchMedianMs("client chunk of 8 KiB shown in its tab", 200, [&](int) {
            const qint64 target = shown + block.size();
            (void)!::send(fd, block.constData(), size_t(block.size()), 0);
            while (shown < target)
                QCoreApplication::processEvents();
            tabs->repaint();
        });
        ::close(fd);
        goOffline(w);
    }

    // 1,000 clients: ten rounds of 100 connected at once, then closed.
    if (runs("tcp")) {
        TMarvo_network w;
        w.show();
        const quint16 port = freePort();
        goOnline(w, port, false);
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("pgConnections"));
        auto *socket = w.findChild<IpSocket *>(QStringLiteral("nrSocket1"));
        int accepted = 0, highest = 0;
        QObject::connect(socket, &IpSocket::clientConnected, [&] {
            ++accepted;
            highest = std::max(highest, int(socket->connections().size()));
        });
        StallMeter stall;
        QElapsedTimer clock;
        clock.start();
        // The rounds take turns: the window has taken a round's clients before
        // they close, and has let all of them go before the next round connects.
        std::atomic<int> round{0}, connected{0}, openRound{0};
        std::atomic<bool> closeRound{false};
        std::thread clients([&] {
            const sockaddr_in to = loopback(port);
            for (int r = 0; r < 10; ++r) {
                while (openRound != r)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::vector<int> fds;
                for (int i = 0; i < 100; ++i) {
                    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0)
                        ++connected;
                    fds.push_back(fd);
                }
                while (!closeRound)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                closeRound = false;
                for (int fd : fds)
                    ::close(fd);
                ++round;
            }
        });
        for (int r = 0; r < 10; ++r) {
            waitUntil([&] { return accepted == (r + 1) * 100 && tabs->count() == 100; }, 20000);
            closeRound = true;
            waitUntil([&] { return round == r + 1 && tabs->count() == 0 && socket->connections().isEmpty(); }, 20000);
            ++openRound;
        }
        clients.join();
        const bool right = accepted == 1000 && connected == 1000 && socket->connections().isEmpty() &&
                           tabs->count() == 0 && !tabs->isVisible() && highest == 100;
        std::printf("TCP: %d connected, %d accepted, at most %d held, %d left, %d tabs left, %lld ms, %s %s\n",
                    int(connected), accepted, highest, int(socket->connections().size()), tabs->count(),
                    clock.elapsed(), qPrintable(stall.text()), right ? "" : "WRONG");
        ok = ok && right;
        goOffline(w);
    }

    // 100,000 datagrams as fast as a thread can send them.
    if (runs("udp")) {
        TMarvo_network w;
        w.show();
        const quint16 port = freePort();
        goOnline(w, port, true);
        auto *socket = w.findChild<IpSocket *>(QStringLiteral("nrSocket1"));
        qint64 received = 0;
        QObject::connect(socket, &IpSocket::received, [&] { ++received; });
        // The first text shown loads fonts and glyphs once; that is not a stall of the flood.
        {
            QUdpSocket warm;
            for (int i = 0; i < 10; ++i)
                warm.writeDatagram("warm up\r\n", QHostAddress::LocalHost, port);
            waitUntil([&] { return received == 10; }, 2000);
            received = 0;
        }
        StallMeter stall;
        QElapsedTimer clock;
        clock.start();
        std::atomic<bool> sending{true};
        std::thread sender([&] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const sockaddr_in to = loopback(port);
            char payload[16];
            for (int i = 0; i < 100000; ++i) {
                const int n = std::snprintf(payload, sizeof payload, "%06d\r\n", i);
                (void)!::sendto(fd, payload, size_t(n), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
            }
            ::close(fd);
            sending = false;
        });
        qint64 sendMs = 0;
        qint64 lastCount = -1;
        QElapsedTimer quiet;
        quiet.start();
        while (true) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!sending && sendMs == 0)
                sendMs = clock.elapsed();
            if (received != lastCount) {
                lastCount = received;
                quiet.restart();
            } else if (!sending && quiet.elapsed() > 1000) {
                break;
            }
        }
        sender.join();
        const qint64 lines = w.findChild<QPlainTextEdit *>(QStringLiteral("Memo2"))->blockCount();
        std::printf("UDP: 100000 sent in %lld ms, %lld received and shown in %lld ms (%.0f per second), "
                    "%lld lines kept, %s\n",
                    sendMs, received, clock.elapsed() - 1000, received * 1000.0 / double(clock.elapsed() - 1000), lines,
                    qPrintable(stall.text()));
        ok = ok && received > 0;
        goOffline(w);
    }
    return ok ? 0 : 1;
}
