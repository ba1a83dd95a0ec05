#include "components/socketio/ip_socket.h"

#include "common/errors.h"
#include "components/serialio/comm_log.h"
#include "components/serialio/terminal_area.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// One event-loop turn reads at most this long, so the window keeps painting
// and answering the user while a peer floods the socket.
constexpr qint64 SliceMs = 4;
// What one slice takes at most besides its time: the text for the terminal
// and the log lines are shown in one edit each after the slice, and laying
// them out takes time in proportion to their length.
constexpr qsizetype SliceText = 16 * 1024;
constexpr int SliceDatagrams = 100;
// What a connection buffers from its client before the socket stops reading
// (TCP flow control then holds the client). Showing 8 KiB in a terminal area
// takes a few milliseconds, so one read never holds up the window for long.
constexpr qint64 ClientReadBuffer = 8 * 1024;
// A client that does not read what is typed to it: beyond this the bytes are dropped.
constexpr qint64 ClientWriteLimit = 1024 * 1024;
// Larger than any UDP payload, so no datagram is cut.
constexpr int DatagramBuffer = 65536;
// Kernel room for a burst while the receiving thread waits for a processor.
constexpr int UdpReceiveBuffer = 4 * 1024 * 1024;
// Datagrams waiting for the window: at most this much memory, counting each
// datagram's own bookkeeping; beyond it they are dropped and counted.
constexpr qint64 MaxQueuedBytes = 64 * 1024 * 1024;
constexpr qint64 QueuedDatagramCost = 64;

QString addressText(const sockaddr_in &a)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(text)).arg(ntohs(a.sin_port));
}
} // namespace

// The socket's own thread: it accepts connections (TCP) or receives datagrams
// (UDP) as they come and queues them for the user-interface thread, which
// takes them in slices. The kernel's queues are emptied at once, so a burst
// of clients or datagrams is not dropped while the window is busy.
struct IpSocket::SocketThread {
    struct Datagram {
        sockaddr_in from;
        QByteArray payload;
    };

    const int fd;
    const int wakeFd;
    QPointer<CommLog> log;
    std::mutex mutex;
    std::deque<std::pair<int, sockaddr_in>> accepted;
    std::deque<Datagram> datagrams;
    qint64 queuedBytes = 0;
    qint64 dropped = 0;
    bool posted = false;
    std::thread thread;

    SocketThread(int socket, int wake, CommLog *entries) : fd(socket), wakeFd(wake), log(entries) {}
    ~SocketThread()
    {
        const quint64 one = 1;
        (void)!::write(wakeFd, &one, sizeof one);
        if (thread.joinable())
            thread.join();
        ::close(wakeFd);
        for (const auto &a : accepted)
            ::close(a.first);
    }

    void logEntry(const QString &entry)
    {
        if (CommLog *l = log.data())
            l->simple(entry);
    }

    // Waits for the socket or the wake-up; false when woken or failed.
    bool wait(int timeoutMs)
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        while (::poll(fds, 2, timeoutMs) < 0)
            if (errno != EINTR)
                return false;
        return !(fds[1].revents & POLLIN);
    }

    // Under the lock: asks the owner's thread once to take what is queued.
    void post(IpSocket *owner, void (IpSocket::*take)())
    {
        if (posted)
            return;
        posted = true;
        QMetaObject::invokeMethod(
            owner, [owner, take] { runGuarded([owner, take] { (owner->*take)(); }); }, Qt::QueuedConnection);
    }

    void accepting(IpSocket *owner)
    {
        while (wait(-1)) {
            for (;;) {
                sockaddr_in peer{};
                socklen_t len = sizeof peer;
                const int client =
                    ::accept4(fd, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (client >= 0) {
                    std::lock_guard lock(mutex);
                    accepted.emplace_back(client, peer);
                    post(owner, &IpSocket::takeAccepted);
                    continue;
                }
                const int error = errno;
                if (error == EAGAIN || error == EWOULDBLOCK)
                    break;
                if (error == EINTR || error == ECONNABORTED || error == EPROTO)
                    continue;
                if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                    // The queue stays readable while we are out of descriptors:
                    // wait a little instead of spinning on it.
                    logEntry(QStringLiteral("Accept error %1, retrying").arg(error));
                    pollfd wake{wakeFd, POLLIN, 0};
                    if (::poll(&wake, 1, 100) > 0)
                        return;
                    break;
                }
                logEntry(QStringLiteral("Socket server thread error %1").arg(error));
                return;
            }
        }
    }

    void receiving(IpSocket *owner)
    {
        QByteArray buffer(DatagramBuffer, Qt::Uninitialized);
        while (wait(-1)) {
            for (;;) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t got = ::recvfrom(fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT,
                                               reinterpret_cast<sockaddr *>(&from), &len);
                if (got < 0) {
                    if (errno == EINTR)
                        continue;
                    if (errno != EAGAIN && errno != EWOULDBLOCK)
                        logEntry(QStringLiteral("Socket error %1").arg(errno));
                    break;
                }
                std::lock_guard lock(mutex);
                if (queuedBytes + got + QueuedDatagramCost > MaxQueuedBytes) {
                    ++dropped;
                    continue;
                }
                datagrams.push_back({from, QByteArray(buffer.constData(), got)});
                queuedBytes += got + QueuedDatagramCost;
                post(owner, &IpSocket::takeDatagrams);
            }
        }
    }
};

IpSocket::IpSocket(QObject *parent) : QObject(parent), m_more(new QTimer(this)), m_terminal(new TerminalArea(this))
{
    m_terminal->setSender([this](const QByteArray &bytes) { send(bytes); });
    // A flood is taken in slices; the next slice comes from a timer, so other
    // timers, input and painting have their turn in between.
    m_more->setObjectName(QStringLiteral("more"));
    m_more->setSingleShot(true);
    m_more->setInterval(0);
    connect(m_more, &QTimer::timeout, this,
            [this] { runGuarded([this] { m_openUdp ? takeDatagrams() : takeAccepted(); }); });
}

IpSocket::IpSocket(IpSocket *server, int descriptor, const sockaddr_in &peer)
    : QObject(server), m_port(server->m_port), m_openUdp(false), m_peer(peer), m_havePeer(true),
      m_tcp(new QTcpSocket(this)), m_server(server), m_terminal(new TerminalArea(this)), m_log(server->m_log)
{
    m_terminal->setSender([this](const QByteArray &bytes) { send(bytes); });
    m_tcp->setReadBufferSize(ClientReadBuffer);
    m_tcp->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);
    connect(m_tcp, &QTcpSocket::readyRead, this, [this] { runGuarded([this] { readClient(); }); });
    connect(m_tcp, &QTcpSocket::disconnected, this, [this] {
        runGuarded([this] {
            readClient();
            if (m_server)
                m_server->clientClosed(this);
        });
    });
    connect(m_tcp, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        runGuarded([this, error] {
            if (error != QAbstractSocket::RemoteHostClosedError)
                logEntry(QStringLiteral("Socket error %1: %2").arg(int(error)).arg(m_tcp->errorString()));
            if (m_tcp->state() == QAbstractSocket::UnconnectedState && m_server)
                m_server->clientClosed(this);
        });
    });
}

IpSocket::~IpSocket()
{
    m_thread.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool IpSocket::isOpen() const
{
    return m_tcp ? m_tcp->state() == QAbstractSocket::ConnectedState : m_fd >= 0;
}

quint16 IpSocket::boundPort() const
{
    if (m_tcp)
        return m_tcp->localPort();
    if (m_fd < 0)
        return 0;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) < 0)
        return 0;
    return ntohs(a.sin_port);
}

QString IpSocket::peerText() const
{
    return m_havePeer ? addressText(m_peer) : QString();
}

void IpSocket::setTerminal(QPlainTextEdit *area)
{
    m_terminal->setArea(area);
    // A connection keeps what its client sent until it has somewhere to show it.
    if (m_tcp && area)
        readClient();
}

void IpSocket::setLog(CommLog *log)
{
    m_log = log;
}

void IpSocket::logEntry(const QString &entry)
{
    if (m_log)
        m_log->simple(entry);
}

void IpSocket::logOpened(const QString &host, const QString &port, int serverMode)
{
    logEntry(QStringLiteral("Opened: ") + host + QStringLiteral(" : ") + port + QStringLiteral(" server mode: ") +
             QString::number(serverMode));
}

void IpSocket::fail(const QString &message)
{
    if (m_log)
        m_log->fatal(message);
    throw QuillmarError(message);
}

bool IpSocket::resolvePort(const QString &text, bool udp, quint16 *port)
{
    // Decimal ports are read here: the C library reads them modulo 65536
    // (99999 would bind port 34463) and takes an empty text as port 0.
    bool digits = !text.isEmpty();
    for (QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) {
        bool ok = false;
        const uint value = text.toUInt(&ok);
        if (!ok || value > 65535)
            return false;
        *port = quint16(value);
        return true;
    }
    const QByteArray service = text.toLocal8Bit();
    // Names only: anything the C library would read as a number was taken above or is not a port.
    if (service.isEmpty() || service.contains('\0') || std::isdigit(uchar(service.at(0))) ||
        std::isspace(uchar(service.at(0))) || service.at(0) == '+' || service.at(0) == '-')
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = udp ? SOCK_DGRAM : SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo *found = nullptr;
    if (::getaddrinfo(nullptr, service.constData(), &hints, &found) != 0 || !found)
        return false;
    *port = ntohs(reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_port);
    ::freeaddrinfo(found);
    return true;
}

void IpSocket::setOpen(bool open)
{
    if (m_tcp) {
        if (!open)
            m_tcp->abort();
        return;
    }
    if (open == isOpen())
        return;
    if (!open) {
        closeSocket();
        return;
    }

    quint16 port = 0;
    if (!resolvePort(m_port, m_udp, &port))
        fail(QStringLiteral("GetAddrInfo fails "));
    const int fd = ::socket(AF_INET, (m_udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail(QStringLiteral("Socket error %1").arg(errno));
    if (m_udp) {
        // No address sharing for UDP: a second socket on the port must fail to bind.
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &UdpReceiveBuffer, sizeof UdpReceiveBuffer);
    } else {
        // Lets a listener come back at once while old connections sit in TIME_WAIT;
        // another listener on the port still makes the bind fail.
        const int one = 1;
        (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&any), sizeof any) < 0) {
        ::close(fd);
        fail(QStringLiteral("Socket connect or bind error"));
    }
    m_fd = fd;
    m_openUdp = m_udp;
    m_havePeer = false;
    logOpened(m_host, m_port, 1);
    emit openChanged(true);

    const int wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if ((!m_openUdp && ::listen(fd, Backlog) < 0) || wakeFd < 0) {
        // The socket stays open but takes nothing, as a server thread that ended.
        logEntry(QStringLiteral("Socket server thread error %1").arg(errno));
        if (wakeFd >= 0)
            ::close(wakeFd);
        return;
    }
    m_thread = std::make_unique<SocketThread>(fd, wakeFd, m_log);
    SocketThread *t = m_thread.get();
    if (m_openUdp)
        t->thread = std::thread([this, t] { t->receiving(this); });
    else
        t->thread = std::thread([this, t] { t->accepting(this); });
}

void IpSocket::closeSocket()
{
    m_thread.reset();
    m_more->stop();
    m_closing.clear();
    const QList<IpSocket *> clients = std::exchange(m_clients, {});
    for (IpSocket *c : clients) {
        c->m_server = nullptr;
        c->m_tcp->disconnect(c);
        c->m_tcp->abort();
        emit clientDisconnected(c);
        c->deleteLater();
    }
    ::close(m_fd);
    m_fd = -1;
    m_havePeer = false;
    logEntry(QStringLiteral("Closed: %1 connection(s) closed").arg(clients.size()));
    emit openChanged(false);
}

void IpSocket::takeAccepted()
{
    if (!m_thread)
        return;
    CommLog::Batch batch(m_log);
    QElapsedTimer clock;
    clock.start();
    // Clients that closed go first, so each count is of the connections held then.
    while (!m_closing.isEmpty()) {
        if (clock.elapsed() >= SliceMs) {
            m_more->start();
            return;
        }
        IpSocket *connection = m_closing.takeFirst();
        if (!m_clients.removeOne(connection))
            continue;
        connection->m_server = nullptr;
        logEntry(QStringLiteral("Connection is closed Total:") + QString::number(m_clients.size()));
        emit clientDisconnected(connection);
        connection->deleteLater();
        if (!m_thread)
            return; // closed by a handler of clientDisconnected()
    }
    for (;;) {
        std::pair<int, sockaddr_in> next{-1, {}};
        {
            std::lock_guard lock(m_thread->mutex);
            if (m_thread->accepted.empty()) {
                m_thread->posted = false;
            } else if (clock.elapsed() >= SliceMs) {
                m_more->start(); // the rest in the next turn of the event loop
            } else {
                next = m_thread->accepted.front();
                m_thread->accepted.pop_front();
            }
        }
        const auto [fd, peer] = next;
        if (fd < 0)
            return;
        auto *connection = new IpSocket(this, fd, peer);
        m_clients << connection;
        logEntry(QStringLiteral("accepted"));
        connection->logOpened(QString(), m_port, 0);
        logEntry(QStringLiteral("Connection is accepted Total:") + QString::number(m_clients.size()));
        emit clientConnected(connection);
        if (!m_thread)
            return; // closed by a handler of clientConnected(); the thread closed what was left
    }
}

void IpSocket::clientClosed(IpSocket *connection)
{
    // A hundred clients closing together are let go in slices, their log
    // entries shown together, instead of one by one in a single turn.
    if (!m_clients.contains(connection) || m_closing.contains(connection))
        return;
    m_closing << connection;
    m_more->start();
}

void IpSocket::takeDatagrams()
{
    if (!m_thread)
        return;
    CommLog::Batch batch(m_log);
    QElapsedTimer clock;
    clock.start();
    QList<QByteArray> shown;
    for (;;) {
        SocketThread::Datagram d{};
        qint64 dropped = 0;
        {
            std::lock_guard lock(m_thread->mutex);
            dropped = std::exchange(m_thread->dropped, 0);
            if (m_thread->datagrams.empty()) {
                m_thread->posted = false;
            } else if (clock.elapsed() >= SliceMs || m_terminal->queuedLength() >= SliceText ||
                       shown.size() >= SliceDatagrams) {
                // The rest in the next turn of the event loop; the thread posts
                // nothing meanwhile.
                m_more->start();
            } else {
                d = std::move(m_thread->datagrams.front());
                m_thread->datagrams.pop_front();
                m_thread->queuedBytes -= d.payload.size() + QueuedDatagramCost;
            }
        }
        if (dropped > 0)
            logEntry(QStringLiteral("%1 datagrams dropped: too many waiting").arg(dropped));
        if (d.from.sin_family != AF_INET)
            break;
        m_peer = d.from;
        m_havePeer = true;
        logEntry(QStringLiteral("Received %1 bytes from %2").arg(d.payload.size()).arg(addressText(d.from)));
        m_terminal->queueReceived(d.payload);
        shown << std::move(d.payload);
    }
    // One insertion for the whole slice, then the signals, in arrival order.
    m_terminal->flushReceived();
    for (const QByteArray &payload : std::as_const(shown)) {
        emit received(payload);
        if (!m_thread)
            return; // closed by a handler of received()
    }
}

void IpSocket::readClient()
{
    if (!m_tcp || !m_terminal->area())
        return;
    // Qt holds at most ClientReadBuffer bytes; reading them lets it read on.
    const QByteArray chunk = m_tcp->readAll();
    if (chunk.isEmpty())
        return;
    if (m_log && m_log->shows(CommLog::Debug))
        m_log->debug(QStringLiteral("Received %1 bytes from %2").arg(chunk.size()).arg(peerText()));
    m_terminal->showReceived(chunk);
    emit received(chunk);
}

void IpSocket::send(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_tcp) {
        if (m_tcp->state() != QAbstractSocket::ConnectedState)
            return;
        if (m_tcp->bytesToWrite() + bytes.size() > ClientWriteLimit) {
            logEntry(QStringLiteral("Send queue of %1 full, %2 bytes dropped").arg(peerText()).arg(bytes.size()));
            return;
        }
        m_tcp->write(bytes);
        if (m_log && m_log->shows(CommLog::Debug))
            m_log->debug(QStringLiteral("Sent %1 bytes to %2").arg(bytes.size()).arg(peerText()));
        return;
    }
    if (m_fd < 0 || !m_openUdp || !m_havePeer)
        return;
    for (char b : bytes) {
        if (::sendto(m_fd, &b, 1, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(&m_peer),
                     sizeof m_peer) < 0)
            logEntry(QStringLiteral("Socket error %1").arg(errno));
        else if (m_log && m_log->shows(CommLog::Debug))
            m_log->debug(QStringLiteral("Sent 1 bytes to %1").arg(addressText(m_peer)));
    }
}
