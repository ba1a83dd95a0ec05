/*
 * Checks the ZMODEM receive side at three levels. The first is the pure helpers: frame writers,
 * file-name cleaning, numbering and progress text. The second is the core Receiver, fed bytes by
 * hand against an in-memory Host. The third is ZmodemReceiver on a SerialPort over a pty pair,
 * with lrzsz's sz at the far end. Byte-level tests build a sender's line from hexHeader,
 * binaryHeader and dataSubpacket and feed it whole or in chunks. They then read back the
 * receiver's answers, the files made, its reports and the bytes handed back to the terminal. The
 * pty tests wait in the event loop, because the receiver reads its port in this thread.
 */
#include "comms/pty_pair.h"
#include "support/test_support.h"

#include "components/serialio/comm_log.h"
#include "components/serialio/serial_port.h"
#include "components/serialio/zmodem_core.h"
#include "components/serialio/zmodem_receiver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QSocketNotifier>

using namespace zmodem;

namespace
{

// What a sender puts on the line, built from our own frame writers.
QByteArray senderStart()
{
    // The text sz prints before its first header, then a ZRQINIT request. Tests expect the "rz\r"
    // to reach the terminal.
    return QByteArray("rz\r") + hexHeader(ZRQINIT, 0);
}
QByteArray fileFrame(const QByteArray &name, qint64 size, bool crc32 = true)
{
    QByteArray info = name;
    // The ZFILE subpacket holds the name, a NUL, a text field list beginning and ending with the
    // size, and a closing NUL.
    info.append('\0').append(QByteArray::number(size) + " 0 100644 0 1 " + QByteArray::number(size));
    info.append('\0');
    // ZCRCW ends the subpacket; crc32 = false builds the 16-bit CRC form of the same frame.
    return binaryHeader(ZFILE, 0, crc32) + dataSubpacket(info, ZCRCW, crc32);
}
QByteArray dataFrame(const QByteArray &data, qint64 at, bool crc32 = true)
{
    // The ZDATA header carries the byte offset of the data, and one ZCRCE subpacket holds all of
    // it.
    return binaryHeader(ZDATA, std::uint32_t(at), crc32) + dataSubpacket(data, ZCRCE, crc32);
}
QByteArray wholeFile(const QByteArray &name, const QByteArray &data, bool crc32 = true)
{
    // ZEOF carries the file size, which the receiver compares with the bytes it has; see
    // endOfFileAtWrongPlaceIsIgnored.
    return fileFrame(name, data.size(), crc32) + dataFrame(data, 0, crc32) +
           hexHeader(ZEOF, std::uint32_t(data.size()));
}
QByteArray senderEnd()
{
    // ZFIN, then the "OO" that closes a session.
    return hexHeader(ZFIN, 0) + "OO";
}

QString fresh(const QString &name)
{
    // Under the current directory, with any earlier run's contents removed first, so file lists
    // start empty.
    const QString path = QDir::currentPath() + QStringLiteral("/") + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", which no expected content equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    // Filled as 32-bit words from a seeded generator, so one seed gives the same bytes in every
    // run.
    gen.fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
    return data;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A receiver on the near end of a pty pair, as one terminal channel has it.
struct Channel {
    // shown collects what the port passes on as received, i.e. what a terminal would display.
    CommLog log;
    SerialPort port;
    ZmodemReceiver zmodem;
    QByteArray shown;
    explicit Channel(const QString &device, const QString &folder)
    {
        port.setPortName(device);
        port.setLog(&log);
        zmodem.setLog(&log);
        zmodem.setFolder(folder);
        port.setZmodem(&zmodem);
        QObject::connect(&port, &SerialPort::received, &port, [this](const QByteArray &b) { shown += b; });
        // Opened last, after the receiver and the display hook are attached.
        port.setOpen(true);
    }
};

// lrzsz's sender with the pty's far end as its standard input and output.
struct Sender {
    QProcess process;
    Sender(const QString &device, const QStringList &args)
    {
        // Standard input and output are the pty device itself, so sz talks to the channel across
        // the pair.
        process.setStandardInputFile(device);
        process.setStandardOutputFile(device);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral("sz"), args);
        process.waitForStarted();
    }
    ~Sender()
    {
        // A sender still running when this goes out of scope is killed and given up to 2 s to
        // exit.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    bool finished(int ms)
    {
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop in 10 ms steps, so the receiver in this thread keeps reading
        // while sz runs.
        while (process.state() != QProcess::NotRunning && t.elapsed() < ms)
            QTest::qWait(10);
        return process.state() == QProcess::NotRunning;
    }
};

} // namespace

class TestZmodem : public QObject
{
    Q_OBJECT

    // The core alone, with the file operations in memory.
    struct MemoryHost : Host {
        // sent gathers the receiver's answers and file the current file's bytes. names records
        // every name offered to openFile, and reports every message reported.
        QByteArray sent, file;
        QStringList reports;
        QList<QByteArray> names;
        // refuse makes openFile fail, as an unwritable folder would.
        bool open = false, complete = false, refuse = false;
        void send(const QByteArray &b) override { sent += b; }
        bool openFile(const QByteArray &name, qint64) override
        {
            names << name;
            open = !refuse;
            // Each open clears the bytes, so after several files, file holds only the last one.
            file.clear();
            return !refuse;
        }
        bool writeFile(const char *d, qsizetype n) override
        {
            file.append(d, n);
            return true;
        }
        void closeFile(bool c) override
        {
            open = false;
            complete = c;
        }
        void report(const QString &e) override { reports << e; }
    };

private slots:
    // Runs once, before the first test function.
    void initTestCase() { installFakeDialogs(); }

    void frameWriting()
    {
        // The ZRINIT a receiver sends: full duplex, overlapped I/O, 32-bit CRC.
        QCOMPARE(hexHeader(ZRINIT, 0x23000000), QByteArray("**\x18"
                                                           "B0100000023be50\r\x8a\x11"));
        QCOMPARE(hexHeader(ZFIN, 0), QByteArray("**\x18"
                                                "B0800000000022d\r\x8a"));
        // Eight bytes, given with a length because the string holds non-text bytes. escaped must
        // prefix the listed control and high bytes and leave the space and A as they are.
        const QByteArray raw("\x18\x11\x13\x7f\xff\x91 A", 8);
        QCOMPARE(escaped(raw), QByteArray("\x18X\x18Q\x18S\x18l\x18m\x18\xd1 A"));
    }

    void fileNames_data()
    {
        // The name a sender announces, and the plain name the receiver stores the file under.
        QTest::addColumn<QByteArray>("announced");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << QByteArray("data.txt") << "data.txt";
        QTest::newRow("parent path") << QByteArray("../../x") << "x";
        // Only the last path part is kept, whether it follows / or a backslash.
        QTest::newRow("absolute") << QByteArray("/etc/passwd") << "passwd";
        // Names that leave nothing usable, such as .., ., empty, a trailing slash or a drive with
        // dots, become received.dat.
        QTest::newRow("dot dot") << QByteArray("..") << "received.dat";
        QTest::newRow("dot") << QByteArray(".") << "received.dat";
        QTest::newRow("empty") << QByteArray() << "received.dat";
        QTest::newRow("ends in slash") << QByteArray("dir/") << "received.dat";
        QTest::newRow("windows path") << QByteArray("C:\\survey\\line 4.xyz") << "line 4.xyz";
        QTest::newRow("drive only") << QByteArray("C:..") << "received.dat";
        // Control bytes are removed, not replaced; the printable rest of the escape sequence
        // stays.
        QTest::newRow("control chars") << QByteArray("a\x01\x1b[2Jb.txt") << "a[2Jb.txt";
        // A byte that is not valid UTF-8 is read through a single-byte code page, as 0xB0 becoming
        // a degree sign shows.
        QTest::newRow("ansi") << QByteArray("tide\xb0.txt") << QStringLiteral("tide\u00b0.txt");
        // 300 n plus .log is cut to 116 n with the extension kept: 120 characters in all.
        QTest::newRow("very long") << QByteArray(300, 'n') + ".log" << QString(116, QLatin1Char('n')) + ".log";
        // 65 euro signs of three bytes each and the extension: 199 bytes.
        QTest::newRow("very long, not ASCII")
            << QByteArray(300, '\x80') + ".txt" << QString(65, QChar(0x20AC)) + QStringLiteral(".txt");
    }
    void fileNames()
    {
        QFETCH(QByteArray, announced);
        QFETCH(QString, plain);
        QCOMPARE(plainFileName(announced), plain);
    }

    void numberedNames()
    {
        // The number goes before the last extension, or at the end when there is none.
        QCOMPARE(numberedFileName(QStringLiteral("data.txt"), 0), QStringLiteral("data0.txt"));
        QCOMPARE(numberedFileName(QStringLiteral("data.tar.gz"), 3), QStringLiteral("data.tar3.gz"));
        QCOMPARE(numberedFileName(QStringLiteral("README"), 1), QStringLiteral("README1"));
    }

    // Hostile names sent by a crafted sender land inside the folder, under
    // their stripped names, and nothing appears beside it.
    void hostileNamesStayInFolder()
    {
        // Nested one level so that the parent can be listed below.
        const QString folder = fresh(QStringLiteral("hostile/in"));
        ZmodemReceiver rx;
        rx.setFolder(folder);
        QByteArray answers;
        rx.setSender([&](const QByteArray &b) { answers += b; });
        QByteArray line = senderStart();
        const QList<QByteArray> names = {
            "../../x", "/etc/passwd", "..", "", "../in/y", "sub/../../z", QByteArray(250, '\x80') + ".dat"};
        for (const QByteArray &n : names)
            line += wholeFile(n, "payload " + n);
        line += senderEnd();
        QByteArray rest;
        rx.filter(line, &rest);
        // Only the leading "rz\r" is handed back; every frame is consumed.
        QCOMPARE(rest, QByteArray("rz\r"));
        QVERIFY(!rx.active());
        QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        const QString accented = QString(65, QChar(0x20AC)) + QStringLiteral(".dat");
        QVERIFY(files.removeOne(accented));
        // .. gets received.dat and the empty name, which comes next, received0.dat. The 250 bytes
        // of 0x80 become 65 euro signs.
        QCOMPARE(files, (QStringList{"passwd", "received.dat", "received0.dat", "x", "y", "z"}));
        QCOMPARE(readFile(folder + "/" + accented), "payload " + names.last());
        // The parent holds only in, so nothing was written beside the folder.
        QCOMPARE(QDir(folder + "/..").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"in"});
        QCOMPARE(readFile(folder + "/x"), QByteArray("payload ../../x"));
        QCOMPARE(readFile(folder + "/received0.dat"), QByteArray("payload "));
    }

    void neverOverwrites()
    {
        const QString folder = fresh(QStringLiteral("twice"));
        // An existing file is kept, and new files with its name get numbers.
        writeFile(folder + "/data.txt", "old");
        // A link pointing out of the folder is never written through.
        const QString outside = fresh(QStringLiteral("twice_outside")) + "/target";
        // link.txt points into another fresh folder, at a target that does not exist yet.
        QVERIFY(QFile::link(outside, folder + "/link.txt"));
        ZmodemReceiver rx;
        rx.setFolder(folder);
        rx.setSender([](const QByteArray &) {});
        QByteArray rest;
        // The second data.txt uses 16-bit CRCs; data.txt and data0.txt are taken by then, so it
        // becomes data1.txt.
        rx.filter(senderStart() + wholeFile("data.txt", "new 1") + wholeFile("data.txt", "new 2", false) +
                      wholeFile("..", "dots 1") + wholeFile("", "dots 2") + wholeFile("link.txt", "linked") +
                      senderEnd(),
                  &rest);
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("old"));
        QCOMPARE(readFile(folder + "/data0.txt"), QByteArray("new 1"));
        QCOMPARE(readFile(folder + "/data1.txt"), QByteArray("new 2"));
        QCOMPARE(readFile(folder + "/received.dat"), QByteArray("dots 1"));
        QCOMPARE(readFile(folder + "/received0.dat"), QByteArray("dots 2"));
        // The name held by the link counts as taken, so the file becomes link0.txt and the link's
        // target is never created.
        QCOMPARE(readFile(folder + "/link0.txt"), QByteArray("linked"));
        QVERIFY(!QFile::exists(outside));
    }

    void remoteCommandRefused()
    {
        MemoryHost host;
        Receiver rx(host);
        const QByteArray cmd = binaryHeader(ZCOMMAND, 0, true) + dataSubpacket("touch /tmp/pwned\0", ZCRCW, true);
        // nullptr as the third argument: the bytes handed back are not collected here.
        rx.feed((senderStart() + cmd).constData(), senderStart().size() + cmd.size(), nullptr);
        // The command is answered with ZCOMPL carrying 1 instead of being run, and no file is
        // opened.
        QVERIFY(host.sent.endsWith(hexHeader(ZCOMPL, 1)));
        QVERIFY(host.names.isEmpty());
        QVERIFY(host.reports.contains(QStringLiteral("ZMODEM error 1: remote command refused")));
    }

    void crcErrorAsksForPosition()
    {
        MemoryHost host;
        Receiver rx(host);
        // 2000 bytes are announced; the first 1000 arrive whole in a ZCRCG subpacket and are kept.
        const QByteArray first(1000, 'a');
        QByteArray line =
            senderStart() + fileFrame("f", 2000) + binaryHeader(ZDATA, 0, true) + dataSubpacket(first, ZCRCG, true);
        QByteArray bad = dataSubpacket(QByteArray(1000, 'b'), ZCRCE, true);
        // One byte of the second subpacket is changed after its CRC was computed, so the check
        // fails.
        bad[500] = 'c';
        line += bad;
        rx.feed(line.constData(), line.size(), nullptr);
        // The receiver asks to resume at 1000, the end of the last good data, and counts one
        // error.
        QVERIFY(host.sent.endsWith(hexHeader(ZRPOS, 1000)));
        QCOMPARE(rx.errors(), 1);
        // The sender goes back; a stale frame at the wrong place is refused again.
        host.sent.clear();
        // Data for offset 1500, while the receiver waits for 1000, gets the same ZRPOS 1000 and is
        // not written.
        QByteArray again = dataFrame(QByteArray(500, 'x'), 1500);
        rx.feed(again.constData(), again.size(), nullptr);
        QVERIFY(host.sent.endsWith(hexHeader(ZRPOS, 1000)));
        // Data at 1000 completes the file; ZEOF at 2000 then matches, and ZFIN ends the session.
        QByteArray good = dataFrame(QByteArray(1000, 'b'), 1000) + hexHeader(ZEOF, 2000) + senderEnd();
        rx.feed(good.constData(), good.size(), nullptr);
        QVERIFY(host.complete);
        QCOMPARE(host.file, first + QByteArray(1000, 'b'));
        QVERIFY(!rx.active());
    }

    void endOfFileAtWrongPlaceIsIgnored()
    {
        MemoryHost host;
        Receiver rx(host);
        // ZEOF says 10, but only 5 bytes have arrived.
        QByteArray line = senderStart() + fileFrame("f", 10) + dataFrame("12345", 0) + hexHeader(ZEOF, 10);
        rx.feed(line.constData(), line.size(), nullptr);
        // The mismatching ZEOF is dropped: the file stays open and the session waits for more
        // data.
        QVERIFY(host.open);
        QVERIFY(rx.active());
    }

    void fiveCansAbort()
    {
        const QString folder = fresh(QStringLiteral("cans"));
        ZmodemReceiver rx;
        rx.setFolder(folder);
        rx.setSender([](const QByteArray &) {});
        QByteArray rest;
        // 1024 of 4000 bytes arrive, held in a .part file while the transfer is incomplete.
        rx.filter(senderStart() + fileFrame("half.bin", 4000) + binaryHeader(ZDATA, 0, true) +
                      dataSubpacket(QByteArray(1024, 'h'), ZCRCG, true),
                  &rest);
        QVERIFY(rx.active());
        QVERIFY(QFile::exists(folder + "/half.bin.part"));
        // Five CAN bytes in a row abort the transfer; the text after them goes to the terminal.
        rx.filter(QByteArray(5, '\x18') + "after", &rest);
        QVERIFY(!rx.active());
        // rest still holds the "rz\r" from the first call, followed by "after".
        QCOMPARE(rest, QByteArray("rz\rafter"));
        // The partial file is removed on abort.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    // A finished session followed closely by the next one: the second start
    // must be answered however the bytes are cut into chunks, whether it comes
    // as "rz\r" (before or after the first session's "OO") or only as the
    // sender's request header.
    void sessionStarts_data()
    {
        // second follows the first session's ZFIN. shown is what must reach the terminal after the
        // first "rz\r".
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("shown");
        const QByteArray file2 = wholeFile("b.txt", "second") + senderEnd();
        QTest::newRow("rz after OO") << QByteArray("OOrz\r" + hexHeader(ZRQINIT, 0) + file2) << QByteArray("rz\r");
        QTest::newRow("rz before OO") << QByteArray("rz\r" + hexHeader(ZRQINIT, 0) + file2) << QByteArray("rz\r");
        // No "rz\r" here: the ZRQINIT header alone must start the session.
        QTest::newRow("request header only") << QByteArray("OO" + hexHeader(ZRQINIT, 0) + file2) << QByteArray();
        QTest::newRow("text then request header")
            << QByteArray("OOdepth 12.5\r\n" + hexHeader(ZRQINIT, 0) + file2) << QByteArray("depth 12.5\r\n");
    }
    void sessionStarts()
    {
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, shown);
        const QByteArray first = senderStart() + wholeFile("a.txt", "first") + hexHeader(ZFIN, 0);
        // One byte at a time, 7 bytes at a time, and a single chunk larger than the whole stream.
        for (int chunk : {1, 7, 100000}) {
            MemoryHost host;
            Receiver rx(host);
            QByteArray rest;
            const QByteArray all = first + second;
            for (qsizetype at = 0; at < all.size(); at += chunk)
                rx.feed(all.constData() + at, std::min<qsizetype>(chunk, all.size() - at), &rest);
            QCOMPARE(host.names, (QList<QByteArray>{"a.txt", "b.txt"}));
            // Only the second file's bytes, since each open clears them.
            QCOMPARE(host.file, QByteArray("second"));
            QVERIFY(!rx.active());
            // A request header cut across chunks may have reached the
            // terminal in part before it was recognised.
            if (chunk > all.size())
                QCOMPARE(rest, "rz\r" + shown);
            else
                QVERIFY(rest.startsWith("rz\r" + shown));
        }
    }
    // A request header is a start only when it is whole and its CRC checks.
    void damagedRequestIsText()
    {
        MemoryHost host;
        Receiver rx(host);
        QByteArray bad = hexHeader(ZRQINIT, 0);
        // One hex character of the header is changed, so its CRC fails and the header counts as
        // text.
        bad[10] = '1';
        QByteArray rest;
        rx.feed(bad.constData(), bad.size(), &rest);
        // The three-byte start of a header is handed on at once as well, as the comparison below
        // shows.
        rx.feed("**\x18", 3, &rest);
        QVERIFY(!rx.active());
        QCOMPARE(host.sent, QByteArray());
        QCOMPARE(rest, bad + "**\x18");
    }

    // The user cancels mid-file: the sender gets its CANs, the file is
    // dropped, and what the sender still had on the way is claimed until the
    // line is quiet, within a bound.
    void cancelClaimsTheRest()
    {
        // 5000 bytes stay under the 1 MiB bound; 3 MiB exceeds it.
        for (const qsizetype trailing : {qsizetype(5000), qsizetype(3) << 20}) {
            MemoryHost host;
            Receiver rx(host);
            const QByteArray start = senderStart() + fileFrame("f.bin", 100000) + dataFrame(QByteArray(4096, 'd'), 0);
            rx.feed(start.constData(), start.size(), nullptr);
            host.sent.clear();
            rx.cancel();
            // The sender first gets eight CAN bytes; the file is closed and not marked complete.
            QVERIFY(host.sent.startsWith(QByteArray(8, '\x18')));
            QVERIFY(!host.open && !host.complete);
            QByteArray rest;
            const QByteArray more = dataFrame(QByteArray(trailing, 'd'), 4096);
            rx.feed(more.constData(), more.size(), &rest);
            // Under the bound the trailing bytes are swallowed, and the session stays active until
            // timeout() reports a quiet line.
            if (trailing < (1 << 20)) {
                QVERIFY(rx.active());
                QCOMPARE(rest, QByteArray());
                rx.timeout(); // the line went quiet
            } else {
                // Over the bound, the first 1 MiB is claimed and every byte after it goes to the
                // terminal.
                QCOMPARE(rest.size(), more.size() - (1 << 20)); // the bound
            }
            QVERIFY(!rx.active());
            QCOMPARE(host.reports.last(), QStringLiteral("ZMODEM transfer aborted: cancelled by the user"));
            // Once the session has ended, plain text passes through again.
            rx.feed("text", 4, &rest);
            QVERIFY(rest.endsWith("text"));
        }
    }

    void progressText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        // 200 ms in, only the counts are shown, with no rate or estimate.
        QTest::newRow("first moments") << 300LL << 2097152LL << 200LL << "svp.txt: 300 of 2097152 bytes";
        // 9600 baud: about 960 bytes a second.
        QTest::newRow("serial line") << 96000LL << 2097152LL << 100000LL
                                     << "svp.txt: 96000 of 2097152 bytes, 960 B/s, 34 min 45 s left";
        // 1024000 bytes in 1000 s is 1024 B/s, shown as 1.0 KB/s. The 18976000 bytes left take
        // about 18531 s, shown as 5 h 08 min with the seconds dropped.
        QTest::newRow("KB/s, hours") << 1024000LL << 20000000LL << 1000000LL
                                     << "svp.txt: 1024000 of 20000000 bytes, 1.0 KB/s, 5 h 08 min left";
        // 4194304 bytes in 2 s is 2097152 B/s, 2.0 MB/s with a megabyte of 1048576 bytes; nothing
        // is left.
        QTest::newRow("MB/s, done") << 4194304LL << 4194304LL << 2000LL
                                    << "svp.txt: 4194304 of 4194304 bytes, 2.0 MB/s, 0 s left";
        // A size of -1 means unknown: no total and no time left.
        QTest::newRow("size unknown") << 5000LL << -1LL << 5000LL << "svp.txt: 5000 bytes, 1000 B/s";
    }
    void progressText()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, size);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(transferProgressText(QStringLiteral("svp.txt"), bytes, size, elapsedMs), text);
    }

    void hostileStreamsStayBounded_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // 2 << 20 is 2 MiB of each kind of traffic.
        QTest::newRow("endless subpacket") << QByteArray(2 << 20, 'q');
        // Each pair of CAN bytes becomes CAN followed by Q, so the stream is escape after escape.
        QTest::newRow("endless escapes") << QByteArray(2 << 20, '\x18').replace(QByteArray(2, '\x18'), "\x18Q");
        QTest::newRow("endless pads") << QByteArray(2 << 20, '*');
        QTest::newRow("headers with bad crc") << QByteArray("**\x18"
                                                            "B0a00000000ffff\r\n")
                                                     .repeated(4000);
    }
    void hostileStreamsStayBounded()
    {
        QFETCH(QByteArray, tail);
        MemoryHost host;
        Receiver rx(host);
        // The announced 1 GiB lets the data run on without ever reaching the end of the file.
        const QByteArray head = senderStart() + fileFrame("f", 1 << 30) + binaryHeader(ZDATA, 0, true);
        rx.feed(head.constData(), head.size(), nullptr);
        host.sent.clear();
        // Fed in 64 KiB chunks, stopping early once the receiver gives up.
        for (qsizetype at = 0; at < tail.size() && rx.active(); at += 65536)
            rx.feed(tail.constData() + at, std::min<qsizetype>(65536, tail.size() - at), nullptr);
        // Either still waiting (bounded buffers) or aborted at the error limit;
        // never a complete file.
        QVERIFY(!host.complete);
        // The receiver's answers stay under 200000 bytes, however much arrives.
        QVERIFY(host.sent.size() < 200000);
        if (!rx.active())
            QVERIFY(host.reports.last().contains(QStringLiteral("too many errors")));
    }

    // Frames that a receiver answers without progress, or traffic that is no
    // transfer at all, end the session instead of holding the line for ever.
    void sessionsEndOnEndlessTraffic_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("handedBack"); // at least this many bytes reach the terminal again
        const QByteArray start = senderStart();
        const QByteArray file = start + fileFrame("f.bin", 100);
        QTest::newRow("repeated ZRQINIT") << start << hexHeader(ZRQINIT, 0).repeated(1000) << 0;
        QTest::newRow("repeated ZNAK") << file << hexHeader(ZNAK, 0).repeated(1000) << 0;
        QTest::newRow("repeated ZCOMMAND")
            << start << (binaryHeader(ZCOMMAND, 0, true) + dataSubpacket("reboot\0", ZCRCW, true)).repeated(1000) << 0;
        // 0x7FFFFFF0 lies far past the 100 bytes announced, so no data frame is ever at the
        // expected offset.
        QTest::newRow("ZDATA far away") << file << dataFrame("x", 0x7FFFFFF0).repeated(1000) << 0;
        // Each device line is 32 bytes, 96000 in all; at least 90000 must come back once the
        // session is dropped.
        QTest::newRow("device text after rz")
            << QByteArray("rz\r") << QByteArray("$SDDBT,12.3,f,3.75,M,2.05,F*3A\r\n").repeated(3000) << 90000;
        QTest::newRow("echoed ZRINIT and device text")
            << QByteArray("rz\r") + hexHeader(ZRINIT, 0x23000000)
            << QByteArray("$SDDBT,12.3,f,3.75,M,2.05,F*3A\r\n").repeated(3000) << 90000;
        // 14 bytes times 3000 is 42000, of which at least 41000 must come back.
        QTest::newRow("device text after ZFIN")
            << file + hexHeader(ZFIN, 0) << QByteArray("depth 12.3 m\r\n").repeated(3000) << 41000;
    }
    void sessionsEndOnEndlessTraffic()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        QFETCH(int, handedBack);
        MemoryHost host;
        Receiver rx(host);
        rx.feed(head.constData(), head.size(), nullptr);
        QByteArray rest;
        for (qsizetype at = 0; at < tail.size(); at += 4096)
            rx.feed(tail.constData() + at, std::min<qsizetype>(4096, tail.size() - at), &rest);
        QVERIFY(!rx.active());
        QVERIFY(!host.complete);
        // 256 * 24 = 6144 bytes of answers at most, for all the repeated traffic.
        QVERIFY2(host.sent.size() < 256 * 24, qPrintable(QString::number(host.sent.size())));
        QVERIFY2(rest.size() >= handedBack, qPrintable(QString::number(rest.size()) + host.reports.join('|')));
    }

    void unwritableFolderAborts()
    {
        MemoryHost host;
        // openFile fails, so the receiver cancels with eight CAN bytes and ends.
        host.refuse = true;
        Receiver rx(host);
        const QByteArray line = senderStart() + fileFrame("f", 10);
        rx.feed(line.constData(), line.size(), nullptr);
        QVERIFY(!rx.active());
        QVERIFY(host.sent.contains(QByteArray(8, '\x18')));

        // A folder that cannot exist: its place is taken by a plain file.
        const QString folder = fresh(QStringLiteral("blocked")) + QStringLiteral("/plain");
        // The folder path is a plain file, so no folder can be made there.
        writeFile(folder, "not a folder");
        CommLog log;
        ZmodemReceiver rx2;
        rx2.setLog(&log);
        QPlainTextEdit area;
        // The log writes into a text area whose contents are checked below.
        log.setOutput(&area);
        rx2.setFolder(folder);
        rx2.setSender([](const QByteArray &) {});
        QByteArray rest;
        rx2.filter(senderStart() + fileFrame("f.txt", 10), &rest);
        QVERIFY(!rx2.active());
        QVERIFY(area.toPlainText().contains(QStringLiteral("FATAL: ZMODEM: cannot create file")));
        // The plain file is left as it was.
        QCOMPARE(readFile(folder), QByteArray("not a folder"));
    }

    // ---- against lrzsz's sender over a pty pair ---------------------------

    void fromSz_data()
    {
        QTest::addColumn<QList<qsizetype>>("sizes");
        QTest::newRow("one file") << QList<qsizetype>{1234};
        QTest::newRow("several files") << QList<qsizetype>{0, 1, 70000, 4097};
        // 10 << 20 is 10 MiB.
        QTest::newRow("10 MB") << QList<qsizetype>{10 << 20};
    }
    void fromSz()
    {
        QFETCH(QList<qsizetype>, sizes);
        PtyPair pty;
        const QString folder = fresh(QStringLiteral("from_sz"));
        const QString source = fresh(QStringLiteral("from_sz_src"));
        QStringList args;
        QList<QByteArray> sums;
        for (int i = 0; i < sizes.size(); ++i) {
            const QString name = source + QStringLiteral("/file%1.bin").arg(i);
            // Seed i + 7 gives each file its own content.
            const QByteArray data = randomBytes(sizes[i], quint32(i + 7));
            writeFile(name, data);
            sums << QCryptographicHash::hash(data, QCryptographicHash::Sha256);
            args << name;
        }
        Channel ch(pty.a, folder);
        Sender sz(pty.b, args);
        // sz must finish within 20 s and exit with 0.
        QVERIFY(sz.finished(20000));
        QCOMPARE(sz.process.exitCode(), 0);
        // The receiver may still be finishing after sz exits, so it is polled until inactive.
        QTRY_VERIFY(!ch.zmodem.active());
        for (int i = 0; i < sizes.size(); ++i) {
            const QByteArray got = readFile(folder + QStringLiteral("/file%1.bin").arg(i));
            QCOMPARE(got.size(), sizes[i]);
            // Compared by the SHA-256 of the whole content.
            QCOMPARE(QCryptographicHash::hash(got, QCryptographicHash::Sha256), sums[i]);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), sizes.size());
        // At most the three bytes of the "rz\r" sz prints reach the terminal.
        QVERIFY(ch.shown.size() <= 3);
    }

    void sameNameTwiceAndFullPath()
    {
        const QString folder = fresh(QStringLiteral("same_name"));
        const QString source = fresh(QStringLiteral("same_name_src"));
        // Each round uses a new pty pair and channel, but the same folder.
        for (int round = 0; round < 3; ++round) {
            writeFile(source + "/data.txt", "round " + QByteArray::number(round));
            PtyPair pty;
            Channel ch(pty.a, folder);
            // -f announces the full path name; only "data.txt" may count.
            Sender sz(pty.b, round == 2 ? QStringList{"-f", source + "/data.txt"} : QStringList{source + "/data.txt"});
            QVERIFY(sz.finished(10000));
            QTRY_VERIFY(!ch.zmodem.active());
        }
        // The first copy keeps its name; later ones get 0 and 1, including the -f round announced
        // with a full path.
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("round 0"));
        QCOMPARE(readFile(folder + "/data0.txt"), QByteArray("round 1"));
        QCOMPARE(readFile(folder + "/data1.txt"), QByteArray("round 2"));
    }

    // Sessions one right after another on one line, as a user sends file
    // after file: every start is answered, every file gets the next number.
    void backToBackSessions()
    {
        PtyPair pty;
        pty.peer(); // keeps the far end open between two senders
        const QString folder = fresh(QStringLiteral("back_to_back"));
        const QString source = fresh(QStringLiteral("back_to_back_src"));
        writeFile(source + "/data.txt", "sounding 12.5 m");
        Channel ch(pty.a, folder);
        ch.zmodem.setTimeout(1000);
        constexpr int Runs = 50;
        for (int run = 0; run < Runs; ++run) {
            // -q: quiet; a short sender time-out so that a missed start fails fast.
            Sender sz(pty.b, {QStringLiteral("-q"), source + "/data.txt"});
            // Each run must end within 4 s; a start the receiver misses leaves sz waiting and
            // fails here.
            QVERIFY2(sz.finished(4000), qPrintable(QStringLiteral("run %1 hangs").arg(run)));
            QCOMPARE(sz.process.exitCode(), 0);
        }
        QTRY_VERIFY(!ch.zmodem.active());
        // 50 files: data.txt, then data0.txt to data48.txt.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), Runs);
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("sounding 12.5 m"));
        for (int n = 0; n < Runs - 1; ++n)
            QCOMPARE(readFile(folder + QStringLiteral("/data%1.txt").arg(n)), QByteArray("sounding 12.5 m"));
        // Only each sender's "rz\r" reaches the terminal, never a frame.
        QCOMPARE(QByteArray(ch.shown).replace("rz\r", ""), QByteArray());
    }

    // Bytes flipped between the sender and us: the transfer recovers through
    // ZRPOS, or ends cleanly; never a wrong file under a final name.
    void lineNoise()
    {
        // toSz carries sz's side and toUs the receiver's; this test relays between the two.
        PtyPair toSz, toUs;
        const QString folder = fresh(QStringLiteral("noise"));
        const QString source = fresh(QStringLiteral("noise_src"));
        const QByteArray data = randomBytes(400000, 99);
        writeFile(source + "/noisy.bin", data);

        // The near end of sz's pair is opened non-blocking and set raw, so bytes pass through the
        // pty unchanged.
        const int szSide = ::open(QFile::encodeName(toSz.a).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const int usSide = toUs.peer();
        for (int fd : {szSide}) {
            termios t{};
            ::tcgetattr(fd, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(fd, TCSANOW, &t);
        }
        // relayed counts every byte from sz; flips counts the ones corrupted.
        qint64 relayed = 0;
        int flips = 0;
        QSocketNotifier fromSz(szSide, QSocketNotifier::Read);
        QSocketNotifier fromUs(usSide, QSocketNotifier::Read);
        auto pump = [&](QSocketNotifier &notifier, int from, int to, bool noisy) {
            char buf[4096];
            const ssize_t n = ::read(from, buf, sizeof buf);
            if (n <= 0)
                return;
            for (ssize_t i = 0; noisy && i < n; ++i)
                if (++relayed % 37813 == 0) {
                    buf[i] ^= 0x24;
                    ++flips;
                }
            // Our receiver reads its side in this thread's event loop: while the
            // pty is full, events must run or neither end ever moves again. This
            // direction waits meanwhile, so its bytes stay in order.
            notifier.setEnabled(false);
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(to, buf + done, size_t(n - done));
                if (w > 0)
                    done += w;
                else
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            notifier.setEnabled(true);
        };
        // Only bytes from sz to the receiver are corrupted; the answers going back pass unchanged.
        connect(&fromSz, &QSocketNotifier::activated, this, [&] { pump(fromSz, szSide, usSide, true); });
        connect(&fromUs, &QSocketNotifier::activated, this, [&] { pump(fromUs, usSide, szSide, false); });

        Channel ch(toUs.a, folder);
        ch.zmodem.setTimeout(1000);
        Sender sz(toSz.b, {source + "/noisy.bin"});
        QVERIFY(sz.finished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!ch.zmodem.active(), 10000);
        QVERIFY(flips > 3);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // If sz exits with 0, the file must be exact and errors must have been counted; otherwise
        // no file may remain.
        if (sz.process.exitCode() == 0) {
            QCOMPARE(files, QStringList{"noisy.bin"});
            QCOMPARE(readFile(folder + "/noisy.bin"), data);
            QVERIFY(ch.zmodem.errors() > 0);
        } else {
            QCOMPARE(files, QStringList());
        }
        ::close(szSide);
    }

    void senderKilledTimesOut()
    {
        PtyPair pty;
        const QString folder = fresh(QStringLiteral("killed"));
        const QString source = fresh(QStringLiteral("killed_src"));
        // 12 << 20 is 12 MiB, far more than arrives before the kill.
        writeFile(source + "/big.bin", randomBytes(12 << 20, 5));
        Channel ch(pty.a, folder);
        QPlainTextEdit area;
        ch.log.setOutput(&area);
        // A short receiver time-out, so that its retries run out within the 3 s wait below.
        ch.zmodem.setTimeout(200);
        qint64 seen = 0;
        Sender sz(pty.b, {source + "/big.bin"});
        connect(&ch.zmodem, &ZmodemReceiver::progress, this, [&](qint64 at) {
            seen = at;
            // The sender is killed once more than 200000 bytes have been reported.
            if (at > 200000 && sz.process.state() == QProcess::Running)
                sz.process.kill();
        });
        QTRY_VERIFY_WITH_TIMEOUT(sz.process.state() == QProcess::NotRunning, 10000);
        QVERIFY(seen < (12 << 20));
        QTRY_VERIFY_WITH_TIMEOUT(!ch.zmodem.active(), 3000);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        const QString log = area.toPlainText();
        // The log must show the third time-out retry, the removal of the incomplete file and the
        // abort, in that order.
        QVERIFY2(log.contains(QStringLiteral("ZMODEM time-out, retry 3\nZMODEM file big.bin incomplete, removed\n"
                                             "ZMODEM transfer aborted: time-out")),
                 qPrintable(log));
    }
};

QUILLMAR_TEST_MAIN(TestZmodem)
#include "tst_zmodem.moc"
