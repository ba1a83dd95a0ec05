/*
 * Drives the network monitor window end to end over loopback: the layout of a fresh window, port
 * name lookup, TCP server mode with one tab per accepted client, UDP receive and reply, the
 * messages shown when opening fails, hostile payloads and field texts, a flooding client, and the
 * log that copies each entry to a file and to the debug output. One main window made at start-up
 * serves every test, and each test opens its own window through the menu and finds controls by
 * object name. Ports are picked by the system. A message handler installed first keeps debug
 * output in memory and lets a test hold it back through a semaphore.
 */
#include "support/test_support.h"

#include "app/startup.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "comms/network_window.h"
#include "components/serialio/comm_log.h"
#include "components/socketio/ip_socket.h"

#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
const QHostAddress Loopback(QHostAddress::LocalHost);

// A port nobody uses right now, found by letting the system pick one.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(Loopback, 0);
    return probe.serverPort();
}

// Reads the resident size in kB from a line such as 'VmRSS:   12345 kB': the text after the
// 6-character tag is trimmed and its first word, 12345, is taken. Gives 0 when no such line is
// found.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Types any text, one key event per character (QTest's key clicks know
// only ASCII).
void typeText(QLineEdit *edit, const QString &text)
{
    // The field is focused, selected and emptied first; each character then goes in with key code
    // 0 and the character as the event text, which QLineEdit inserts.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }
}

// Waits for one datagram on the socket; empty when none comes.
QByteArray nextDatagram(QUdpSocket &socket, QHostAddress *from = nullptr, quint16 *fromPort = nullptr, int ms = 2000)
{
    // Waits only when nothing is queued; the buffer is sized from pendingDatagramSize so the whole
    // datagram is read in one call.
    if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(ms))
        return {};
    QByteArray data(int(socket.pendingDatagramSize()), Qt::Uninitialized);
    socket.readDatagram(data.data(), data.size(), from, fromPort);
    return data;
}
} // namespace

// Debug output (where the log copies every entry) is kept here instead of
// flooding the test's output. It may come from any thread. While the gate is
// closed, writing it blocks until the gate opens or the time is up: an output
// nobody reads.
QMutex debugMutex;
QStringList debugOutput;
QSemaphore debugGate(1);
// Milliseconds since the epoch up to which a blocked debug write may wait; 0, or any moment
// already past, means no waiting.
std::atomic<qint64> debugGateDeadline{0};
QtMessageHandler previous = nullptr;
// For debug messages the gate is taken and given straight back: while a test holds it, this blocks
// until the test releases it or the deadline passes. Example: with the deadline 6000 ms ahead, a
// write made 2000 ms later waits at most 4000 ms. Only the last 100 messages are kept; other
// message types go to the handler installed before.
void keepDebugOutput(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg) {
        const qint64 wait = debugGateDeadline - QDateTime::currentMSecsSinceEpoch();
        if (debugGate.tryAcquire(1, int(std::max<qint64>(0, wait))))
            debugGate.release();
        QMutexLocker lock(&debugMutex);
        debugOutput << message;
        if (debugOutput.size() > 100)
            debugOutput.removeFirst();
    } else if (previous) {
        previous(type, context, message);
    }
}

class TestNetworkWindow : public QObject
{
    Q_OBJECT

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;

    static void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Chooses menu item H1 on the main window and takes the last window of that name, the newest;
    // freshWindow likewise takes the first as the one made at start-up.
    TMarvo_network *openWindow()
    {
        chooseMenu(m_main, QStringLiteral("H1"));
        auto *w = qobject_cast<TMarvo_network *>(windowsNamed(QStringLiteral("Marvo_network")).last());
        Q_ASSERT(w);
        return w;
    }
    // The port field is disabled in TCP mode; the test sets it as code does.
    static void setPort(TMarvo_network *w, quint16 port)
    {
        field::write(mustFind<QLineEdit>(w, "ePort"), QString::number(port));
    }
    static QString log(TMarvo_network *w) { return mustFind<QPlainTextEdit>(w, "Memo1")->toPlainText(); }
    static IpSocket *socketOf(TMarvo_network *w) { return mustFind<IpSocket>(w, "nrSocket1"); }
    // The terminal in a client's tab; tabs come in the order clients were accepted.
    static QPlainTextEdit *tabTerminal(TMarvo_network *w, int index)
    {
        auto *tabs = mustFind<QTabWidget>(w, "pgConnections");
        return tabs->widget(index)->findChild<QPlainTextEdit *>();
    }
    // Goes online in UDP on the given port without ever binding the default one.
    void goUdp(TMarvo_network *w, quint16 port)
    {
        setPort(w, port);
        click(mustFind<QPushButton>(w, "btn_UDP"));
        QVERIFY(socketOf(w)->isOpen());
        QCOMPARE(socketOf(w)->boundPort(), port);
    }

private slots:
    void initTestCase()
    {
        // Installed before startUp, so debug output from start-up is kept too; the old handler is
        // saved for the other message types.
        previous = qInstallMessageHandler(keepDebugOutput);
        m_dialogs = installFakeDialogs();
        m_main = startUp();
        m_main->show();
    }
    // The fake dialogs are installed once for all tests, so their recorded errors are cleared
    // before each one.
    void init() { m_dialogs->clear(); }

    void freshWindow()
    {
        // The window made at start-up holds no socket.
        auto *hidden = qobject_cast<TMarvo_network *>(windowsNamed(QStringLiteral("Marvo_network")).first());
        QVERIFY(!socketOf(hidden)->isOpen());

        TMarvo_network *w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Marvonetwork (TCP/IP UDP testing)"));
        QCOMPARE(w->size(), QSize(856, 535));
        QVERIFY(w->maximumWidth() > 856);
        struct Control {
            const char *name;
            QPoint at;
            QString text;
            bool enabled;
        };
        // Expected position, text and enabled state of each named control; every one of these
        // widget types has a 'text' property, so one loop checks them all. In the fresh TCP mode
        // the host and port fields are disabled.
        const Control controls[] = {
            {"Label5", {23, 8}, QStringLiteral("Network Monitor"), true},
            {"lbl_Host", {160, 51}, QStringLiteral("Host"), true},
            {"eHost", {160, 70}, QString::fromLatin1(TMarvo_network::DefaultHost), false},
            {"lbl_Port", {320, 51}, QStringLiteral("Port"), true},
            {"ePort", {311, 70}, QStringLiteral("4000"), false},
            {"chOnline", {23, 72}, QStringLiteral("Online"), true},
            {"btn_UDP", {382, 70}, QStringLiteral("UDP"), true},
            {"btn_TCPIP", {463, 70}, QStringLiteral("TCP/IP"), true},
            {"btn_Clear_Memo2", {544, 70}, QStringLiteral("Clear (2)"), true},
        };
        for (const Control &c : controls) {
            auto *widget = mustFind<QWidget>(w, c.name);
            QCOMPARE(widget->pos(), c.at);
            QCOMPARE(widget->property("text").toString(), c.text);
            QCOMPARE(widget->isEnabled(), c.enabled);
        }
        QVERIFY(!mustFind<QCheckBox>(w, "chOnline")->isChecked());
        QCOMPARE(mustFind<QPushButton>(w, "btn_UDP")->size(), QSize(75, 21));
        QCOMPARE(mustFind<QLineEdit>(w, "eHost")->width(), 145);
        QCOMPARE(mustFind<QPlainTextEdit>(w, "Memo2")->geometry(), QRect(23, 175, 810, 58));
        QCOMPARE(mustFind<QPlainTextEdit>(w, "Memo1")->geometry(), QRect(23, 246, 811, 83));
        for (const char *name : {"Image1", "Image2"}) {
            auto *picture = mustFind<QLabel>(w, name);
            QCOMPARE(picture->size(), QSize(57, 57));
            QCOMPARE(picture->pixmap().size(), QSize(40, 38));
        }
        QCOMPARE(mustFind<QLabel>(w, "Image2")->x(), 80);
        QCOMPARE(mustFind<QLabel>(w, "Image1")->x(), 648);
        auto *tabs = mustFind<QTabWidget>(w, "pgConnections");
        QCOMPARE(tabs->count(), 0);
        w->show();
        QCOMPARE(tabs->geometry(), QRect(22, 113, 373, 56));
        // With no clients there are no pages and the tab widget stays hidden.
        QVERIFY(!tabs->isVisible());
        // The pages follow every edge of the window.
        w->resize(956, 635);
        // Growing the window by 100 each way grows the pages by the same 100 (373 to 473 wide, 56
        // to 156 high) while Memo2 keeps its place.
        QCOMPARE(tabs->geometry(), QRect(22, 113, 473, 156));
        QCOMPARE(mustFind<QPlainTextEdit>(w, "Memo2")->pos(), QPoint(23, 175));
        QCOMPARE(socketOf(w)->port(), QStringLiteral("4000"));
        QVERIFY(!socketOf(w)->udp());
        // logFile expects the shared log file never to exceed this same 204800.
        QCOMPARE(mustFind<CommLog>(w, "nrLogFile1")->fileLimit(), 204800);
        QVERIFY(!socketOf(w)->isOpen());
        w->close();
    }

    // Service names are looked up by name, as 'domain' gives 53; numbers above 65535, signs,
    // trailing letters and a zero byte inside the text are all refused, the last not cut off at
    // the zero.
    void resolvePort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("port");
        QTest::newRow("decimal") << "4000" << true << 4000;
        QTest::newRow("highest") << "65535" << true << 65535;
        QTest::newRow("service name") << "domain" << true << 53;
        QTest::newRow("above 65535") << "99999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("negative") << "-5" << false << 0;
        QTest::newRow("digits then letters") << "80a" << false << 0;
        QTest::newRow("unknown name") << "nosuchservice" << false << 0;
        QTest::newRow("zero byte") << QStringLiteral("ab\0c") << false << 0;
    }
    void resolvePort()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, port);
        quint16 got = 0;
        QCOMPARE(IpSocket::resolvePort(text, false, &got), ok);
        if (ok)
            QCOMPARE(int(got), port);
    }

    void tcpClientsGetTabs()
    {
        TMarvo_network *w = openWindow();
        w->show();
        const quint16 port = freePort();
        setPort(w, port);
        auto *online = mustFind<QCheckBox>(w, "chOnline");
        // Ticking Online opens a listening server on the port written above.
        click(online);
        QVERIFY(socketOf(w)->isOpen());
        QVERIFY(m_dialogs->errors.isEmpty());
        const QStringList lines = log(w).split(QLatin1Char('\n'));
        const QString today = QStringLiteral("[") + num::shortDate(QDate::currentDate()) + QLatin1Char(' ');
        // Every log line must start with '[', today's short date and a time h:mm:ss; the pattern
        // allows more text after the seconds before ']'.
        static const QRegularExpression time(QStringLiteral("^\\[[^]]+ \\d{1,2}:\\d\\d:\\d\\d[^]]*\\] "));
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(today) && time.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(lines.last().endsWith(QStringLiteral("] Opened: %1 : %2 server mode: 1")
                                           .arg(QString::fromLatin1(TMarvo_network::DefaultHost))
                                           .arg(port)),
                 qPrintable(lines.last()));

        auto *tabs = mustFind<QTabWidget>(w, "pgConnections");
        QTcpSocket one, two, three;
        one.connectToHost(Loopback, port);
        // QTRY_ macros keep the event loop running while they retry. Each accepted client adds an
        // 'accepted' line, its own 'Opened' line with an empty host and server mode 0, and then
        // the new total.
        QTRY_VERIFY(log(w).endsWith(QStringLiteral("] Connection is accepted Total:1")));
        QVERIFY(log(w).contains(QStringLiteral("] accepted\n")));
        QVERIFY(log(w).contains(QStringLiteral("] Opened:  : %1 server mode: 0\n").arg(port)));
        two.connectToHost(Loopback, port);
        QTRY_VERIFY(log(w).endsWith(QStringLiteral("] Connection is accepted Total:2")));
        QTRY_COMPARE(tabs->count(), 2);
        QVERIFY(tabs->isVisible());
        // A tab is named by the client's address and port as the server sees them, which is the
        // test socket's local port.
        QCOMPARE(tabs->tabText(0), QStringLiteral("127.0.0.1:%1").arg(one.localPort()));

        // Each tab shows its own client and sends what is typed there to it.
        one.write("from one");
        two.write("from two\r\n");
        QTRY_COMPARE(tabTerminal(w, 0)->toPlainText(), QStringLiteral("from one"));
        // CR LF shows as one line break in the terminal.
        QTRY_COMPARE(tabTerminal(w, 1)->toPlainText(), QStringLiteral("from two\n"));
        QTest::keyClicks(tabTerminal(w, 1), QStringLiteral("ok"));
        QByteArray got;
        // QTRY_COMPARE evaluates its expression on every try, so got collects bytes that arrive in
        // pieces until they read 'ok'.
        QTRY_COMPARE(got += two.readAll(), QByteArray("ok"));
        QVERIFY(one.readAll().isEmpty());
        // The window's own terminal sends nothing in TCP mode.
        QTest::keyClicks(mustFind<QPlainTextEdit>(w, "Memo2"), QStringLiteral("z"));
        // A short wait lets any wrongly sent byte arrive before the check that none came.
        QTest::qWait(50);
        QVERIFY(one.readAll().isEmpty() && two.readAll().isEmpty());
        w->grab().save(QStringLiteral("network_two_clients.png"));

        one.disconnectFromHost();
        // Closing client one removes its tab; client two's tab moves to index 0 with its text, the
        // typed 'ok' included.
        QTRY_COMPARE(tabs->count(), 1);
        QVERIFY(log(w).endsWith(QStringLiteral("] Connection is closed Total:1")));
        QCOMPARE(tabTerminal(w, 0)->toPlainText(), QStringLiteral("from two\nok"));
        three.connectToHost(Loopback, port);
        QTRY_VERIFY(log(w).endsWith(QStringLiteral("] Connection is accepted Total:2")));
        QTRY_COMPARE(tabs->count(), 2);

        // Going offline closes every client and removes the tabs.
        click(online);
        QVERIFY(!socketOf(w)->isOpen());
        QTRY_COMPARE(tabs->count(), 0);
        QVERIFY(!tabs->isVisible());
        // The clients see the close as the end of their connections.
        QTRY_COMPARE(two.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(three.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(m_dialogs->errors.isEmpty());
        w->close();
    }

    void udpReceiveReplyAndReopen()
    {
        TMarvo_network *w = openWindow();
        const quint16 first = freePort();
        goUdp(w, first);
        // UDP mode sets the host to the broadcast address and locks it, and opens the port field
        // for typing.
        QCOMPARE(mustFind<QLineEdit>(w, "eHost")->text(), QStringLiteral("255.255.255.255"));
        QVERIFY(!mustFind<QLineEdit>(w, "eHost")->isEnabled());
        QVERIFY(!mustFind<QLabel>(w, "lbl_Host")->isEnabled());
        QVERIFY(mustFind<QLineEdit>(w, "ePort")->isEnabled());
        QVERIFY(mustFind<QCheckBox>(w, "chOnline")->isChecked());
        QVERIFY(log(w).endsWith(QStringLiteral("] Opened: 255.255.255.255 : %1 server mode: 1").arg(first)));

        auto *memo = mustFind<QPlainTextEdit>(w, "Memo2");
        // Before any datagram there is nobody to answer.
        QTest::keyClicks(memo, QStringLiteral("a"));
        // No datagram has come yet, so there is no address to answer and nothing is sent.
        QVERIFY(!log(w).contains(QStringLiteral("Sent")));
        memo->clear();

        QUdpSocket peer;
        QVERIFY(peer.bind(Loopback, 0));
        // Closed (hidden), the window goes on receiving.
        w->close();
        peer.writeDatagram("hello", Loopback, first);
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("hello"));
        QVERIFY(log(w).contains(QStringLiteral("] Received 5 bytes from 127.0.0.1:%1").arg(peer.localPort())));
        w->show();
        QTest::keyClicks(memo, QStringLiteral("x"));
        QHostAddress from;
        quint16 fromPort = 0;
        // What is typed goes back to the last sender, from the bound port, and is also shown in
        // the memo.
        QCOMPARE(nextDatagram(peer, &from, &fromPort), QByteArray("x"));
        QCOMPARE(fromPort, first);
        QCOMPARE(memo->toPlainText(), QStringLiteral("hellox"));

        // A port typed while online waits for the next "UDP".
        const quint16 second = freePort();
        typeInto(mustFind<QLineEdit>(w, "ePort"), QString::number(second));
        // The new port is only stored; the socket stays bound to the first one.
        QCOMPARE(socketOf(w)->boundPort(), first);
        // "TCP/IP" only prepares the next open: UDP goes on.
        click(mustFind<QPushButton>(w, "btn_TCPIP"));
        QCOMPARE(mustFind<QLineEdit>(w, "eHost")->text(), QStringLiteral("0.0.0.0"));
        QVERIFY(mustFind<QLineEdit>(w, "eHost")->isEnabled());
        QVERIFY(!mustFind<QLineEdit>(w, "ePort")->isEnabled());
        QCOMPARE(mustFind<QLineEdit>(w, "ePort")->text(), QString::number(second));
        peer.writeDatagram("!", Loopback, first);
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("hellox!"));
        QVERIFY(socketOf(w)->openAsUdp());

        click(mustFind<QPushButton>(w, "btn_UDP"));
        QCOMPARE(socketOf(w)->boundPort(), second);
        peer.writeDatagram("again", Loopback, second);
        QTRY_VERIFY(memo->toPlainText().endsWith(QStringLiteral("again")));

        // Off and on after "TCP/IP": a TCP listener on the port typed under UDP.
        click(mustFind<QPushButton>(w, "btn_TCPIP"));
        click(mustFind<QCheckBox>(w, "chOnline"));
        click(mustFind<QCheckBox>(w, "chOnline"));
        // Unticking and ticking again opens in the prepared TCP mode, listening on the second
        // port.
        QVERIFY(!socketOf(w)->openAsUdp());
        QTcpSocket client;
        client.connectToHost(Loopback, second);
        QVERIFY(client.waitForConnected(2000));
        QTRY_VERIFY(log(w).endsWith(QStringLiteral("Total:1")));

        // "Clear (2)" empties the terminal area only.
        const QString before = log(w);
        click(mustFind<QPushButton>(w, "btn_Clear_Memo2"));
        QVERIFY(memo->toPlainText().isEmpty());
        // Only the terminal is emptied; the log keeps every line.
        QCOMPARE(log(w), before);
        QVERIFY(m_dialogs->errors.isEmpty());
        click(mustFind<QCheckBox>(w, "chOnline"));
        w->close();
    }

    // Datagrams that arrive together are shown in one edit, exactly as one by
    // one: a lone backspace deletes, CR LF split over two datagrams is one line
    // break, zero bytes are left out, long lines continue on the next line.
    void datagramBurst()
    {
        TMarvo_network *w = openWindow();
        const quint16 port = freePort();
        goUdp(w, port);
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo2");
        QUdpSocket peer;
        QVERIFY(peer.bind(Loopback, 0));
        const QList<QByteArray> burst = {"ab",
                                         "c",
                                         "\b",
                                         "\r",
                                         "\n",
                                         "de\r",
                                         "\nf",
                                         QByteArray(1, '\0'),
                                         QByteArray("g\0h", 3),
                                         QByteArray(1100, 'x')};
        int received = 0;
        // Counting received signals tells when all ten datagrams are in; the connection is removed
        // before received, a local, goes out of scope.
        const auto counting = connect(socketOf(w), &IpSocket::received, this, [&] { ++received; });
        for (const QByteArray &datagram : burst)
            QCOMPARE(peer.writeDatagram(datagram, Loopback, port), qint64(datagram.size()));
        QTRY_COMPARE(received, int(burst.size()));
        disconnect(counting);
        // Trace: 'ab' and 'c' give abc, the backspace removes c, CR and LF in separate datagrams
        // make one break, 'de\r' and '\nf' another, both zero bytes are dropped, leaving 'fgh'.
        // The 1100 x's fill that line to 1024 characters with 1021 and put the other 79 on the
        // next line.
        QCOMPARE(memo->toPlainText(), QStringLiteral("ab\nde\nfgh") + QString(1021, QLatin1Char('x')) +
                                          QLatin1Char('\n') + QString(79, QLatin1Char('x')));
        click(mustFind<QCheckBox>(w, "chOnline"));
        w->close();
    }

    void openErrors_data()
    {
        QTest::addColumn<bool>("udp");
        // "held": a port another socket holds; "no descriptors": a free port while
        // the process may open no more files.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error");
        QTest::newRow("TCP port held") << false << "held"
                                       << "Socket connect or bind error.";
        QTest::newRow("UDP port held") << true << "held"
                                       << "Socket connect or bind error.";
        QTest::newRow("unknown service") << false << "nosuchservice"
                                         << "GetAddrInfo fails ";
        QTest::newRow("UDP unknown service") << true << "nosuchservice"
                                             << "GetAddrInfo fails ";
        QTest::newRow("beyond 65535") << false << "70000"
                                      << "GetAddrInfo fails ";
        QTest::newRow("empty") << true << ""
                               << "GetAddrInfo fails ";
        QTest::newRow("no descriptors") << false << "no descriptors"
                                        << "Socket error 24.";
    }
    void openErrors()
    {
        QFETCH(bool, udp);
        QFETCH(QString, port);
        QFETCH(QString, error);
        QTcpServer tcpHolder;
        QUdpSocket udpHolder;
        if (port == QStringLiteral("held")) {
            const quint16 held = freePort();
            // The holding socket is of the kind the window will open, so the port is taken for
            // that protocol.
            QVERIFY(udp ? udpHolder.bind(Loopback, held) : tcpHolder.listen(Loopback, held));
            port = QString::number(held);
        }
        TMarvo_network *w = openWindow();
        auto *online = mustFind<QCheckBox>(w, "chOnline");
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        struct Restore {
            rlimit all;
            // The destructor puts the original file limit back on every way out of the function, a
            // failed QCOMPARE included.
            ~Restore() { setrlimit(RLIMIT_NOFILE, &all); }
        } restore{files};
        if (port == QStringLiteral("no descriptors")) {
            port = QString::number(freePort());
            // The lowest free descriptor becomes the limit: the next socket fails (EMFILE).
            const int lowest = ::dup(0);
            ::close(lowest);
            // dup(0) finds that number without keeping a descriptor open.
            files.rlim_cur = rlim_t(lowest);
        }
        field::write(mustFind<QLineEdit>(w, "ePort"), port);
        setrlimit(RLIMIT_NOFILE, &files);
        if (udp)
            click(mustFind<QPushButton>(w, "btn_UDP"));
        else
            click(online);
        QCOMPARE(m_dialogs->errors, QStringList{error});
        // After a failure Online stays ticked, but no socket is open.
        QVERIFY(online->isChecked());
        QVERIFY(!socketOf(w)->isOpen());
        // The log ends with 'FATAL: ' and the message without a trailing full stop: 'Socket
        // connect or bind error.' loses its '.', while 'GetAddrInfo fails ' is logged unchanged,
        // trailing space and all.
        QVERIFY(log(w).endsWith(QStringLiteral("] FATAL: ") + error.chopped(error.endsWith('.') ? 1 : 0)));
        // Clearing does nothing, ticking again tries again.
        click(online);
        QCOMPARE(m_dialogs->errors.size(), 1);
        click(online);
        QCOMPARE(m_dialogs->errors.size(), 2);
        QVERIFY(!socketOf(w)->isOpen());
        w->close();
    }

    // Payloads of any size and content show byte for byte; random field texts
    // give messages and nothing else.
    void hostileInput()
    {
        TMarvo_network *w = openWindow();
        const quint16 port = freePort();
        goUdp(w, port);
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo2");
        QUdpSocket peer;
        QVERIFY(peer.bind(Loopback, 0));
        struct Case {
            QByteArray payload;
            QString shown;
        };
        // 65507 bytes is the largest payload a UDP datagram over IPv4 can carry.
        const QByteArray big(65507, 'b');
        const QList<Case> cases = {
            {QByteArray(), QString()},
            {QByteArray(1, '\0'), QString()},
            {QByteArray("a\0b\0", 4), QStringLiteral("ab")},
            {QByteArray("\xff\xfe\xc3(", 4), QStringLiteral("\u00ff\u00fe\u00c3(")},
            {big, QString()},
        };
        int received = 0;
        const auto counting = connect(socketOf(w), &IpSocket::received, this, [&] { ++received; });
        for (const Case &c : cases) {
            memo->clear();
            QCOMPARE(peer.writeDatagram(c.payload, Loopback, port), qint64(c.payload.size()));
            // &c - cases.data() is the index of the current case, so the wait ends when this
            // case's datagram is in; even the empty datagram counts and is logged as 0 bytes.
            QTRY_COMPARE(received, int(&c - cases.data()) + 1);
            QVERIFY(log(w).endsWith(
                QStringLiteral("] Received %1 bytes from 127.0.0.1:%2").arg(c.payload.size()).arg(peer.localPort())));
            if (c.payload.size() == big.size())
                QCOMPARE(memo->toPlainText().count(QLatin1Char('b')), big.size()); // split into lines, none lost
            else
                QCOMPARE(memo->toPlainText(), c.shown);
        }
        disconnect(counting);

        // Random texts typed into the host and port fields, then online and offline.
        click(mustFind<QCheckBox>(w, "chOnline")); // off
        // A fixed seed gives the same 60 texts on every run.
        QRandomGenerator random(12);
        auto *host = mustFind<QLineEdit>(w, "eHost");
        auto *portField = mustFind<QLineEdit>(w, "ePort");
        // With the port naming no service, opening in TCP mode is expected to fail at the lookup
        // whatever the host text is.
        field::write(portField, QStringLiteral("no service"));
        for (int i = 0; i < 60; ++i) {
            QString text;
            const int length = random.bounded(12);
            for (int k = 0; k < length; ++k)
                text += QChar(char16_t(random.bounded(2) ? random.bounded(32, 127) : random.bounded(1, 0x3000)));
            quint16 resolved = 0;
            // Never bind a port the random text happens to name.
            if (IpSocket::resolvePort(text, true, &resolved) || IpSocket::resolvePort(text, false, &resolved))
                text = QStringLiteral("?") + text;
            m_dialogs->clear();
            // Odd rounds: in UDP mode the port field is open, the text is typed there and a second
            // UDP click opens with it. Even rounds: in TCP mode the text goes into the host field
            // and Online is ticked.
            if (i % 2) {
                // The port field is open for typing in UDP mode.
                click(mustFind<QPushButton>(w, "btn_UDP"));
                typeText(portField, text);
                click(mustFind<QPushButton>(w, "btn_UDP"));
                QCOMPARE(socketOf(w)->port(), portField->text());
            } else {
                click(mustFind<QPushButton>(w, "btn_TCPIP"));
                typeText(host, text);
                QCOMPARE(socketOf(w)->host(), host->text());
                click(mustFind<QCheckBox>(w, "chOnline"));
            }
            // Every round must show at least one message, all of them the lookup failure.
            QVERIFY(!m_dialogs->errors.isEmpty());
            for (const QString &error : std::as_const(m_dialogs->errors))
                QCOMPARE(error, QStringLiteral("GetAddrInfo fails "));
            QVERIFY(!socketOf(w)->isOpen());
            // A failed open leaves Online ticked; unticking it lets the next round start offline.
            if (mustFind<QCheckBox>(w, "chOnline")->isChecked())
                click(mustFind<QCheckBox>(w, "chOnline"));
            field::write(portField, QStringLiteral("no service"));
        }
        w->close();
    }

    // A client that sends 50 MB as fast as it can and never reads what is typed
    // to it: the window keeps running its events and memory stays bounded.
    void floodingClient()
    {
        TMarvo_network *w = openWindow();
        w->show();
        const quint16 port = freePort();
        setPort(w, port);
        click(mustFind<QCheckBox>(w, "chOnline"));
        const qint64 before = residentKb();
        qint64 shown = 0;
        // Each accepted connection gets its own counter of the bytes its received signal delivers.
        const auto counting = connect(socketOf(w), &IpSocket::clientConnected, this, [&](IpSocket *connection) {
            connect(connection, &IpSocket::received, this, [&](const QByteArray &b) { shown += b.size(); });
        });

        std::atomic<qint64> sent{0};
        std::atomic<bool> stop{false}, release{false};
        // The client runs on its own thread with plain sockets, so its sending does not depend on
        // the window's event loop.
        std::thread client([&] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) {
                // A 100 ms send timeout lets a blocked send return, so the loop can see stop.
                timeval wait{0, 100000};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                // Random bytes, then zero bytes, which are read but not shown:
                // the stream stays quick to show while every byte is counted.
                QByteArray block(64 * 1024, '\0');
                // Only the first 1024 bytes, 256 words of 4 bytes, are random; the other 63 KiB
                // stay zero.
                QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(block.data()), 1024 / 4);
                while (!stop && sent < 50LL * 1024 * 1024) {
                    // MSG_NOSIGNAL turns a send on a closed connection into an error instead of
                    // SIGPIPE.
                    const ssize_t n = ::send(fd, block.constData(), size_t(block.size()), MSG_NOSIGNAL);
                    if (n > 0)
                        sent += n;
                    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                        break;
                }
                // Everything sent arrives before the end of the stream; closing
                // with typed bytes unread would reset the connection instead.
                ::shutdown(fd, SHUT_WR);
                // The socket stays open until the test has seen the tab close, so the end of the
                // stream is what ends the connection.
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(fd);
        });

        QTRY_COMPARE(mustFind<QTabWidget>(w, "pgConnections")->count(), 1);
        // QPointer becomes null when the terminal is destroyed with its tab, so the typing timer
        // stops typing into it.
        QPointer<QPlainTextEdit> terminal = tabTerminal(w, 0);
        QElapsedTimer clock;
        clock.start();
        StallWatch stall;
        // Typing to a client that never reads.
        QTimer typing;
        connect(&typing, &QTimer::timeout, this, [&] {
            if (terminal)
                QTest::keyClicks(terminal, QStringLiteral("typed"));
        });
        typing.start(20);
        // Runs the event loop until 50 MiB are sent or 30 s pass.
        while (sent < 50LL * 1024 * 1024 && clock.elapsed() < 30000)
            QTest::qWait(50);
        stop = true;
        QTRY_COMPARE_WITH_TIMEOUT(mustFind<QTabWidget>(w, "pgConnections")->count(), 0, 10000);
        release = true;
        client.join();
        typing.stop();
        stall.stop();
        const qint64 grown = residentKb() - before;
        qInfo("%lld bytes sent, %lld shown in %lld ms, longest stall %lld ms, memory grew %lld kB", qint64(sent), shown,
              clock.elapsed(), stall.longest(), grown);
        // Every byte sent must reach the counter, the zero bytes that are not shown included.
        QCOMPARE(shown, qint64(sent));
        QVERIFY2(stall.longest() < 800, qPrintable(QString::number(stall.longest())));
        // Less than the stream itself: nothing keeps what was read.
#ifdef __SANITIZE_ADDRESS__
        const qint64 allowedKb = 400 * 1024; // freed memory waits in the sanitizer's quarantine
#else
        // 40 MiB, less than the 50 MiB stream.
        const qint64 allowedKb = 40 * 1024;
#endif
        QVERIFY2(grown < allowedKb, qPrintable(QString::number(grown)));
        QVERIFY(m_dialogs->errors.isEmpty());
        disconnect(counting);
        click(mustFind<QCheckBox>(w, "chOnline"));
        w->close();
    }

    // A debug output nobody reads (a stopped terminal) holds up nothing: the
    // window keeps taking datagrams, and every entry reaches the output in
    // order once it is read again. What waits for it is bounded: beyond that,
    // entries are left out and counted.
    void unreadDebugOutput()
    {
        TMarvo_network *w = openWindow();
        const quint16 port = freePort();
        goUdp(w, port);
        CommLog::waitForFile();
        // The deadline is set before the gate is closed, so a blocked debug write waits at most
        // about 6 s.
        debugGateDeadline = QDateTime::currentMSecsSinceEpoch() + 6000;
        debugGate.acquire();
        QUdpSocket peer;
        QVERIFY(peer.bind(Loopback, 0));
        int received = 0;
        const auto counting = connect(socketOf(w), &IpSocket::received, this, [&] { ++received; });
        QElapsedTimer clock;
        clock.start();
        // 200 datagrams, each ending in CR LF, must all be received within 1.5 s while the debug
        // output is blocked.
        for (int i = 0; i < 200; ++i)
            peer.writeDatagram(QByteArray::number(i) + "\r\n", Loopback, port);
        QTRY_COMPARE_WITH_TIMEOUT(received, 200, 3000);
        disconnect(counting);
        const qint64 took = clock.elapsed();
        QVERIFY2(took < 1500, qPrintable(QString::number(took)));
        debugGate.release();
        CommLog::waitForFile();
        QStringList lines = log(w).split(QLatin1Char('\n'));
        {
            QMutexLocker lock(&debugMutex);
            // The handler keeps the last 100 messages; once released they must equal the last 100
            // log lines, in the same order.
            QCOMPARE(debugOutput, lines.mid(lines.size() - 100));
        }

        // Far more than may wait, while the output is not read.
        debugGate.acquire();
        {
            // 20000 entries of 100 characters, entry i made of the letter 'a' + i % 26, written
            // while the output is blocked.
            CommLog::Batch batch(mustFind<CommLog>(w, "nrLogFile1"));
            for (int i = 0; i < 20000; ++i)
                mustFind<CommLog>(w, "nrLogFile1")->simple(QString(100, QLatin1Char('a' + i % 26)));
        }
        debugGate.release();
        CommLog::waitForFile();
        lines = log(w).split(QLatin1Char('\n'));
        QMutexLocker lock(&debugMutex);
        const QRegularExpressionMatch leftOut =
            QRegularExpression(QStringLiteral("^(\\d+) log entries left out here: this output was not being read$"))
                .match(debugOutput.last());
        QVERIFY2(leftOut.hasMatch(), qPrintable(debugOutput.last()));
        // Between 5000 and 20000 entries must be left out, replaced by one line that counts them.
        QVERIFY(leftOut.captured(1).toInt() > 5000 && leftOut.captured(1).toInt() < 20000);
        // The entries before the count are the first ones, in order.
        const int kept = 20000 - leftOut.captured(1).toInt();
        // The entry before that line is the last kept, index kept - 1. Example: 14000 left out
        // gives kept 6000, index 5999, and 5999 % 26 = 19, the letter 't'.
        QVERIFY(debugOutput.at(debugOutput.size() - 2).endsWith(QString(100, QLatin1Char('a' + (kept - 1) % 26))));
        lock.unlock();
        click(mustFind<QCheckBox>(w, "chOnline"));
        w->close();
    }

    // Every entry reaches the shared file and the debug output with its time stamp.
    void logFile()
    {
        TMarvo_network *w = openWindow();
        const quint16 port = freePort();
        goUdp(w, port);
        const QString last = log(w).split(QLatin1Char('\n')).last();
        CommLog::waitForFile();
        // The last debug message must equal the last memo line, and the file must end with CR LF
        // and that line in Latin-1.
        QCOMPARE(debugOutput.last(), last);
        QFile file(CommLog::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("\r\n" + last.toLatin1()));
        QVERIFY(file.size() <= 204800);
        click(mustFind<QCheckBox>(w, "chOnline"));
        w->close();
    }
};

QUILLMAR_TEST_MAIN(TestNetworkWindow)
#include "tst_network_window.moc"
