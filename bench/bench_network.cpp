// Network tester under load, all on 127.0.0.1 with ports the system picks:
// a keystroke answered to a UDP peer, a client's data shown in its tab,
// 1,000 TCP clients connecting and closing, and 100,000 UDP datagrams (and 300
// of the largest size) sent as fast as a thread can, with the longest stall of
// the user-interface thread beside the machine's own floor for it.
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
#include <QWindow>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <netinet/in.h>
#include <sys/resource.h>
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

double ms(const timeval &from, const timeval &to)
{
    return double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_usec - from.tv_usec) / 1e3;
}

// QUILLMAR_BENCH_SLICES=<ms>: every event the user-interface thread handles
// that takes at least that long, on the wall clock or in the thread's
// processor time, is printed with both times, its receiver and event type. A
// long wall time with a short processor time is a wait (a paused machine, a
// lock), a long processor time is our own work.
class TimedApplication : public QApplication
{
public:
    TimedApplication(int &argc, char **argv)
        : QApplication(argc, argv), m_limit(qEnvironmentVariable("QUILLMAR_BENCH_SLICES").toDouble())
    {
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_limit <= 0 || m_depth > 0)
            return QApplication::notify(receiver, event);
        const QByteArray what = QByteArray(receiver->metaObject()->className()) + ' ' +
                                receiver->objectName().toLatin1() + " event " + QByteArray::number(int(event->type()));
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        ++m_depth;
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        const double cpuMs = threadCpuMs() - cpu;
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        if (wallMs >= m_limit || cpuMs >= m_limit)
            std::fprintf(stderr,
                         "slow: wall %6.1f ms, cpu %6.1f ms (user %.1f sys %.1f, %ld faults, %ld switches): %s\n",
                         wallMs, cpuMs, ms(before.ru_utime, after.ru_utime), ms(before.ru_stime, after.ru_stime),
                         after.ru_minflt - before.ru_minflt, after.ru_nivcsw - before.ru_nivcsw, what.constData());
        Part &part = m_parts[what];
        ++part.count;
        part.wallMs += wallMs;
        part.cpuMs += cpuMs;
        return done;
    }

    // Called by the stall meter at each tick: a long gap since the last tick
    // is printed with the events handled in it, the most costly first.
    void gapEnded(double wallMs, double cpuMs)
    {
        if (m_limit > 0 && wallMs >= 3 * m_limit) {
            std::vector<std::pair<QByteArray, Part>> parts(m_parts.begin(), m_parts.end());
            std::sort(parts.begin(), parts.end(),
                      [](const auto &a, const auto &b) { return a.second.cpuMs > b.second.cpuMs; });
            rusage now{};
            getrusage(RUSAGE_THREAD, &now);
            std::fprintf(stderr, "gap: wall %6.1f ms, cpu %6.1f ms (user %.1f, sys %.1f):", wallMs, cpuMs,
                         ms(m_gapStart.ru_utime, now.ru_utime), ms(m_gapStart.ru_stime, now.ru_stime));
            for (size_t i = 0; i < std::min<size_t>(parts.size(), 5); ++i)
                std::fprintf(stderr, " [%s x%d wall %.1f cpu %.1f]", parts[i].first.constData(), parts[i].second.count,
                             parts[i].second.wallMs, parts[i].second.cpuMs);
            std::fprintf(stderr, "\n");
        }
        m_parts.clear();
        if (m_limit > 0)
            getrusage(RUSAGE_THREAD, &m_gapStart);
    }

private:
    struct Part {
        int count = 0;
        double wallMs = 0, cpuMs = 0;
    };
    std::map<QByteArray, Part> m_parts;
    rusage m_gapStart{};
    double m_limit;
    int m_depth = 0;
};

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
            static_cast<TimedApplication *>(qApp)->gapEnded(double(now - m_last), cpu - m_lastCpu);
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

// Shows the window and lets it paint once: its first painting is not part of
// what is measured.
void showWindow(TMarvo_network &w)
{
    w.show();
    waitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 2000);
    w.repaint();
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

// Sends `count` datagrams of `size` bytes from a thread as fast as it can and
// waits until the window has shown them all (or a second passes without one).
bool udpFlood(const char *label, int count, int size)
{
    TMarvo_network w;
    showWindow(w);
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
        QByteArray payload(std::max(size, 16), 'a');
        for (int i = 0; i < count; ++i) {
            if (size < 16)
                payload.resize(std::snprintf(payload.data(), 16, "%06d\r\n", i));
            else
                payload[0] = char('a' + i % 26);
            (void)!::sendto(fd, payload.constData(), size_t(payload.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                            sizeof to);
        }
        ::close(fd);
        sending = false;
    });
    qint64 sendMs = 0;
    qint64 lastCount = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (true) {
        eventLoopTurn();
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
    const double ms = double(clock.elapsed() - 1000);
    std::printf("%s: %d of %d bytes sent in %lld ms, %lld received and shown in %.0f ms (%.0f per second), "
                "%lld lines kept, %s\n",
                label, count, size, sendMs, received, ms, double(received) * 1000.0 / ms, lines,
                qPrintable(stall.text()));
    goOffline(w);
    return received > 0;
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    bool ok = true;
    // One part only when named on the command line: keystroke, chunk, tcp, floor, udp, large.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto runs = [&](const char *part) { return only.isEmpty() || only == QLatin1String(part); };

    // Keystroke in the terminal area: echo, one datagram to the peer, a log entry.
    if (runs("keystroke")) {
        TMarvo_network w;
        showWindow(w);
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
        showWindow(w);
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
        showWindow(w);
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

    // 100,000 small datagrams as fast as a thread can send them, then 300 of
    // the largest size, each 64 lines of text without a line end.
    // The machine's own floor for the figures above: the same stall meter over
    // slices of pure arithmetic as long as a flood's slices (3 ms), for as
    // long as a flood lasts. Stalls here are pauses of the machine, not of the
    // program, and show what part of the figures above no code can remove.
    if (runs("floor")) {
        StallMeter stall;
        QTimer work;
        work.setInterval(0);
        volatile quint64 sink = 0;
        QObject::connect(&work, &QTimer::timeout, [&] {
            const double start = threadCpuMs();
            while (threadCpuMs() - start < 3)
                for (int i = 0; i < 1000; ++i)
                    sink = sink + quint64(i) * quint64(i);
        });
        work.start();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 4000)
            eventLoopTurn();
        std::printf("Floor: 3 ms slices of arithmetic for 4 s, %s\n", qPrintable(stall.text()));
    }
    if (runs("udp"))
        ok = udpFlood("UDP", 100000, 8) && ok;
    if (runs("large"))
        ok = udpFlood("UDP large", 300, 65507) && ok;
    return ok ? 0 : 1;
}
