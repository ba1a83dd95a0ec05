/*
 * The network test window: it builds fixed-position widgets, connects them to one IpSocket that
 * writes to a terminal area and to a CommLog that writes to the log area, and passes host, port,
 * UDP/TCP mode and open state on to the socket. Client connects and disconnects reported by the
 * socket are queued in order and turned into tabs by a zero-interval single-shot timer, a few
 * milliseconds of work per event-loop turn. Each tab's page carries the socket's address as a tag,
 * so removal works even after the socket itself is freed.
 */
#include "comms/network_window.h"

#include "common/errors.h"
#include "common/field_write.h"
#include "common/window_support.h"
#include "components/serialio/comm_log.h"
#include "components/socketio/ip_socket.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TMarvo_network *Marvo_network = nullptr;

namespace
{
constexpr int DesignWidth = 856;
constexpr int DesignHeight = 535;
// Both the tabs' starting place and the base that resizeEvent grows from.
const QRect ConnectionsGeometry(22, 113, 373, 56);
// The log area keeps this many lines; the log file has its own limit.
constexpr int LogLines = 1000;
// Property name under which each tab page stores its client's socket address.
const char *const SocketTag = "socket";
// Tabs are made and removed for at most this long per turn of the event loop,
// so a hundred clients connecting at once do not freeze the window.
constexpr qint64 TabSliceMs = 4;

QLabel *roadWorksSign(QWidget *parent, const char *name, int left)
{
    auto *picture = makeLabel(parent, QString(), QRect(left, 50, 57, 57), name);
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/roadworks.png")));
    picture->setScaledContents(true);
    return picture;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(geometry);
    // Starts disabled; the TCP/IP and UDP buttons enable the fields their mode uses.
    e->setEnabled(false);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, int left)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Every button shares the same row and size; only the left edge differs.
    b->setGeometry(left, 70, 75, 21);
    b->setAutoDefault(false);
    return b;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, QRect geometry)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(geometry);
    return m;
}
} // namespace

TMarvo_network::TMarvo_network(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Marvo_network"));
    setWindowTitle(QStringLiteral("Marvonetwork (TCP/IP UDP testing)"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The same text fills the host field and is given to the socket.
    const QString host = QString::fromLatin1(DefaultHost);

    Label5 = makeLabel(this, QStringLiteral("Network Monitor"), QRect(23, 8, 220, 28), "Label5");
    Label5->setFont(pixelFont(QStringLiteral("Tahoma"), 21, true));
    Label5->setStyleSheet(QStringLiteral("color: blue"));
    Image2 = roadWorksSign(this, "Image2", 80);
    Image1 = roadWorksSign(this, "Image1", 648);
    lbl_Host = makeLabel(this, QStringLiteral("Host"), QRect(160, 51, 60, 16), "lbl_Host");
    eHost = edit(this, "eHost", host, QRect(160, 70, 145, 21));
    lbl_Port = makeLabel(this, QStringLiteral("Port"), QRect(320, 51, 50, 16), "lbl_Port");
    ePort = edit(this, "ePort", QStringLiteral("4000"), QRect(311, 70, 65, 21));
    chOnline = new QCheckBox(QStringLiteral("Online"), this);
    chOnline->setObjectName(QStringLiteral("chOnline"));
    chOnline->setGeometry(23, 72, 56, 17);
    btn_UDP = button(this, "btn_UDP", QStringLiteral("UDP"), 382);
    btn_TCPIP = button(this, "btn_TCPIP", QStringLiteral("TCP/IP"), 463);
    btn_Clear_Memo2 = button(this, "btn_Clear_Memo2", QStringLiteral("Clear (2)"), 544);
    pgConnections = new QTabWidget(this);
    pgConnections->setObjectName(QStringLiteral("pgConnections"));
    pgConnections->setGeometry(ConnectionsGeometry);
    pgConnections->setVisible(false);
    Memo2 = memo(this, "Memo2", QRect(23, 175, 810, 58));
    Memo1 = memo(this, "Memo1", QRect(23, 246, 811, 83));
    Memo1->setMaximumBlockCount(LogLines);

    // Made before the log, so it is destroyed first: its thread has ended
    // before the log it writes to goes.
    nrSocket1 = new IpSocket(this);
    nrSocket1->setObjectName(QStringLiteral("nrSocket1"));
    nrLogFile1 = new CommLog(this);
    nrLogFile1->setObjectName(QStringLiteral("nrLogFile1"));
    nrLogFile1->setOutput(Memo1);
    nrLogFile1->setShownLevel(CommLog::Debug);
    nrLogFile1->setTimeStamps(true);
    nrLogFile1->setDebuggerCopy(true);
    nrLogFile1->setFileLimit(204800);
    nrSocket1->setHost(host);
    nrSocket1->setPort(QStringLiteral("4000"));
    nrSocket1->setUdp(false);
    nrSocket1->setTerminal(Memo2);
    nrSocket1->setLog(nrLogFile1);

    // The check box and the two fields go through field::onChange, the buttons through clicked.
    field::onChange(chOnline, [this] { chOnlineClick(); });
    field::onChange(eHost, [this] { eHostChange(); });
    field::onChange(ePort, [this] { ePortChange(); });
    connectGuarded(btn_UDP, &QPushButton::clicked, this, [this] { btn_UDPClick(); });
    connectGuarded(btn_TCPIP, &QPushButton::clicked, this, [this] { btn_TCPIPClick(); });
    connectGuarded(btn_Clear_Memo2, &QPushButton::clicked, this, [this] { btn_Clear_Memo2Click(); });
    // Accepted clients come and go through the event queue, in the order the
    // socket reported them; a client gone before its tab was made gets none.
    // A timer takes them in slices, so timers, input and painting get their
    // turns between slices.
    m_tabTimer = new QTimer(this);
    // Single-shot with zero interval: it fires once on the next event-loop turn, and
    // queueTabChange starts it only when idle, so a burst of reports shares one run.
    m_tabTimer->setSingleShot(true);
    m_tabTimer->setInterval(0);
    connectGuarded(m_tabTimer, &QTimer::timeout, this, [this] { applyTabChanges(); });
    connect(nrSocket1, &IpSocket::clientConnected, this, [this](IpSocket *socket) {
        // The same client fills both the tag and the QPointer, which turns null if the client is
        // deleted before its tab is made.
        queueTabChange({socket, socket, true});
    });
    connect(nrSocket1, &IpSocket::clientDisconnected, this, [this](IpSocket *socket) {
        // A removal needs only the tag; no QPointer is kept.
        queueTabChange({socket, nullptr, false});
    });

    resize(DesignWidth, DesignHeight);
    // A null reference centres on the primary screen.
    centreOn(this, nullptr);
}

// Only the tabs follow the window's size; every other widget keeps its design place.
void TMarvo_network::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The connections' pages follow all four edges of the window.
    const QSize grow = event->size() - QSize(DesignWidth, DesignHeight);
    pgConnections->resize(std::max(0, ConnectionsGeometry.width() + grow.width()),
                          std::max(0, ConnectionsGeometry.height() + grow.height()));
}

void TMarvo_network::queueTabChange(TabChange change)
{
    m_tabChanges.push_back(std::move(change));
    // A running timer will already reach this change, so it is not restarted.
    if (!m_tabTimer->isActive())
        m_tabTimer->start();
}

void TMarvo_network::applyTabChanges()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_tabChanges.empty()) {
        // Checked before each change while the clock has only just started, so every slice applies
        // at least one change.
        if (clock.elapsed() >= TabSliceMs) {
            m_tabTimer->start(); // the rest in the next turn
            return;
        }
        // Copied before popping, since the element is destroyed by pop_front.
        const TabChange change = m_tabChanges.front();
        m_tabChanges.pop_front();
        if (change.add)
            AddConnectionTab(change.alive);
        else
            DeleteConnectionTab(change.socket);
    }
}

// ---- handlers --------------------------------------------------------------

void TMarvo_network::chOnlineClick()
{
    nrSocket1->setOpen(chOnline->isChecked());
}

void TMarvo_network::btn_TCPIPClick()
{
    lbl_Host->setEnabled(true);
    // TCP/IP mode fills in the any-address host, lets the host be edited and locks the port field.
    field::write(eHost, QStringLiteral("0.0.0.0"));
    lbl_Port->setEnabled(false);
    ePort->setEnabled(false);
    eHost->setEnabled(true);
    nrSocket1->setUdp(false);
}

void TMarvo_network::btn_UDPClick()
{
    // UDP mode fills in the broadcast address, locks the host and lets the port be edited.
    field::write(eHost, QStringLiteral("255.255.255.255"));
    lbl_Host->setEnabled(false);
    lbl_Port->setEnabled(true);
    ePort->setEnabled(true);
    eHost->setEnabled(false);
    nrSocket1->setUdp(true);
    // With the box unchecked, setOpen gets false and closes the socket; the box is then shown
    // checked again.
    field::setChecked(chOnline, false);
    nrSocket1->setOpen(chOnline->isChecked());
    field::setChecked(chOnline, true);
}

void TMarvo_network::eHostChange()
{
    nrSocket1->setHost(eHost->text());
}

void TMarvo_network::ePortChange()
{
    nrSocket1->setPort(ePort->text());
}

void TMarvo_network::btn_Clear_Memo2Click()
{
    Memo2->clear();
}

void TMarvo_network::AddConnectionTab(IpSocket *socket)
{
    // Null when the client vanished while queued.
    if (!socket)
        return;
    auto *page = new QWidget;
    // Stored as a plain integer, so the tag can still be compared after the socket is freed and is
    // never dereferenced.
    page->setProperty(SocketTag, QVariant::fromValue(quintptr(socket)));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *terminal = new QPlainTextEdit(page);
    terminal->setObjectName(QStringLiteral("ConnectionMemo"));
    layout->addWidget(terminal);
    pgConnections->addTab(page, socket->peerText());
    pgConnections->setVisible(true);
    // The client's output now goes to this tab's terminal, which the page owns and which goes when
    // the page is deleted.
    socket->setTerminal(terminal);
}

void TMarvo_network::DeleteConnectionTab(IpSocket *socket)
{
    for (int i = 0; i < pgConnections->count(); ++i) {
        QWidget *page = pgConnections->widget(i);
        // Only the first page with a matching tag is removed; with no match nothing is removed.
        if (page->property(SocketTag).value<quintptr>() != quintptr(socket))
            continue;
        pgConnections->removeTab(i);
        // removeTab only takes the page out of the tab widget, so it is deleted here.
        delete page;
        break;
    }
    // Hidden whenever no tab is left, whether or not a tab was removed.
    pgConnections->setVisible(pgConnections->count() > 0);
}
