#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <netinet/in.h>

#include <memory>

class CommLog;
class QPlainTextEdit;
class QTcpSocket;
class QTimer;
class TerminalArea;

// An IPv4 server socket opened and closed by its open state: a TCP listener
// that accepts connections (each one an IpSocket of its own) or a UDP socket
// that receives datagrams and answers the last sender. Host, port and protocol
// take effect at the next open; the socket binds to all local addresses and
// the host text only appears in the log.
//
// The socket accepts connections or receives datagrams on a thread of its own,
// so the short listen queue and the kernel's datagram queue are emptied at once
// however busy the window is. Everything else (the accepted connections, the
// terminal, the log entries, the signals) runs on the thread that owns the
// socket, the user-interface thread, in bounded slices: a flood of datagrams
// or a client that never stops sending leaves the event loop running.
class IpSocket : public QObject
{
    Q_OBJECT
public:
    // Listen backlog when the connection limit is 0.
    static constexpr int Backlog = 5;

    explicit IpSocket(QObject *parent = nullptr);
    ~IpSocket() override;

    void setHost(const QString &host) { m_host = host; }
    QString host() const { return m_host; }
    void setPort(const QString &port) { m_port = port; }
    QString port() const { return m_port; }
    void setUdp(bool udp) { m_udp = udp; }
    bool udp() const { return m_udp; }

    // Opening failures throw QuillmarError after a fatal log entry:
    // "GetAddrInfo fails " (port text not a port or service), "Socket error "
    // and the system's error number, "Socket connect or bind error".
    void setOpen(bool open);
    bool isOpen() const;
    // The protocol the open socket was opened with.
    bool openAsUdp() const { return m_openUdp; }
    // The local port bound (0 when closed).
    quint16 boundPort() const;

    // A decimal port (0 to 65535) or a service name of the protocol.
    static bool resolvePort(const QString &text, bool udp, quint16 *port);

    // Both directions: received data is shown there, typed characters are sent.
    void setTerminal(QPlainTextEdit *area);
    void setLog(CommLog *log);

    // UDP: each byte as one datagram to the last sender (nothing before the
    // first datagram). An accepted connection: to its client. A TCP listener
    // sends nothing.
    void send(const QByteArray &bytes);

    // Connections accepted and still held by a listening socket.
    QList<IpSocket *> connections() const { return m_clients; }
    // "address:port" of an accepted connection's client or of the last UDP sender.
    QString peerText() const;

signals:
    void openChanged(bool open);
    // Every received chunk or datagram payload, after it was shown.
    void received(const QByteArray &bytes);
    // From a listening socket: a connection was accepted / its client closed
    // (the connection object is freed once control returns to the event loop).
    void clientConnected(IpSocket *connection);
    void clientDisconnected(IpSocket *connection);

private:
    IpSocket(IpSocket *server, int descriptor, const sockaddr_in &peer);

    [[noreturn]] void fail(const QString &message);
    void logEntry(const QString &entry);
    void logOpened(const QString &host, const QString &port, int serverMode);
    void closeSocket();
    // Lets go of closed clients, then takes accepted ones, in a slice.
    void takeAccepted();
    void takeDatagrams();
    void readClient();
    void clientClosed(IpSocket *connection);

    QString m_host;
    QString m_port = QStringLiteral("4000");
    bool m_udp = false;

    int m_fd = -1;
    bool m_openUdp = false;
    struct SocketThread;
    std::unique_ptr<SocketThread> m_thread;
    QTimer *m_more = nullptr;
    QList<IpSocket *> m_clients;
    QList<IpSocket *> m_closing; // closed by their clients, not yet let go
    sockaddr_in m_peer{};
    bool m_havePeer = false;

    // An accepted connection: its TCP socket and the listener that holds it.
    QTcpSocket *m_tcp = nullptr;
    QPointer<IpSocket> m_server;

    TerminalArea *m_terminal;
    QPointer<CommLog> m_log;
};
