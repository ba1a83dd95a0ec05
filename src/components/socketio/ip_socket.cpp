#include "components/socketio/ip_socket.h"

#include "common/errors.h"
#include "components/serialio/comm_log.h"
#include "components/serialio/terminal_area.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// One event-loop turn reads at most this long, so the window keeps painting
// and answering the user while a peer floods the socket.
constexpr qint64 SliceMs = 8;
constexpr int MaxDatagramsPerSlice = 512;
constexpr int MaxAcceptsPerSlice = 64;
// What a connection buffers from its client before the socket stops reading
// (TCP flow control then holds the client). Showing 8 KiB in a terminal area
// takes a few milliseconds, so one read never holds up the window for long.
constexpr qint64 ClientReadBuffer = 8 * 1024;
// A client that does not read what is typed to it: beyond this the bytes are dropped.
constexpr qint64 ClientWriteLimit = 1024 * 1024;
// Larger than any UDP payload, so no datagram is cut.
constexpr int DatagramBuffer = 65536;
// Room in the kernel for bursts while the user-interface thread is busy.
constexpr int UdpReceiveBuffer = 4 * 1024 * 1024;

QString addressText(const sockaddr_in &a)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(text)).arg(ntohs(a.sin_port));
}
} // namespace

IpSocket::IpSocket(QObject *parent) : QObject(parent), m_terminal(new TerminalArea(this))
{
    m_terminal->setSender([this](const QByteArray &bytes) { send(bytes); });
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
    const int one = 1;
    if (m_udp) {
        // No address sharing for UDP: a second socket on the port must fail to bind.
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &UdpReceiveBuffer, sizeof UdpReceiveBuffer);
    } else {
        // Lets a listener come back at once while old connections sit in TIME_WAIT;
        // another listener on the port still makes the bind fail.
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

    if (!m_openUdp && ::listen(fd, Backlog) < 0) {
        // The socket stays open but accepts nothing, as a server thread that ended.
        logEntry(QStringLiteral("Socket server thread error %1").arg(errno));
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { runGuarded([this] { onReadable(); }); });
}

void IpSocket::closeSocket()
{
    delete m_notifier;
    m_notifier = nullptr;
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

void IpSocket::onReadable()
{
    if (m_fd < 0)
        return;
    if (m_openUdp)
        receiveDatagrams();
    else
        acceptPending();
}

void IpSocket::pauseAccepting()
{
    // Out of descriptors or memory: the listening socket stays readable, so
    // waiting for it would spin. Try again a little later.
    m_notifier->setEnabled(false);
    QPointer<QSocketNotifier> notifier = m_notifier;
    QTimer::singleShot(100, this, [notifier] {
        if (notifier)
            notifier->setEnabled(true);
    });
}

void IpSocket::acceptPending()
{
    for (int n = 0; n < MaxAcceptsPerSlice && m_fd >= 0; ++n) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            if (error == EINTR || error == ECONNABORTED || error == EPROTO)
                continue;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                logEntry(QStringLiteral("Accept error %1, retrying").arg(error));
                pauseAccepting();
                return;
            }
            logEntry(QStringLiteral("Socket server thread error %1").arg(error));
            delete m_notifier;
            m_notifier = nullptr;
            return;
        }
        auto *connection = new IpSocket(this, fd, peer);
        m_clients << connection;
        logEntry(QStringLiteral("accepted"));
        connection->logOpened(QString(), m_port, 0);
        logEntry(QStringLiteral("Connection is accepted Total:") + QString::number(m_clients.size()));
        emit clientConnected(connection);
    }
}

void IpSocket::clientClosed(IpSocket *connection)
{
    if (!m_clients.removeOne(connection))
        return;
    connection->m_server = nullptr;
    logEntry(QStringLiteral("Connection is closed Total:") + QString::number(m_clients.size()));
    emit clientDisconnected(connection);
    connection->deleteLater();
}

void IpSocket::receiveDatagrams()
{
    if (m_buffer.size() != DatagramBuffer)
        m_buffer.resize(DatagramBuffer);
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < MaxDatagramsPerSlice && m_fd >= 0 && clock.elapsed() < SliceMs; ++n) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t got = ::recvfrom(m_fd, m_buffer.data(), size_t(m_buffer.size()), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr *>(&from), &len);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                logEntry(QStringLiteral("Socket error %1").arg(errno));
            return;
        }
        m_peer = from;
        m_havePeer = true;
        const QByteArray payload(m_buffer.constData(), got);
        logEntry(QStringLiteral("Received %1 bytes from %2").arg(got).arg(addressText(from)));
        m_terminal->showReceived(payload);
        emit received(payload);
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
