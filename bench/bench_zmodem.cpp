// ZMODEM receive throughput: our receiver (port component + ZMODEM receiver in
// the event loop, as a terminal channel runs it) against lrzsz's rz, both fed
// by lrzsz's sz over a fresh socat pty pair each run. Each time runs from the
// sender's start to its end (it ends after the receiver confirmed every file).
// Then the same through a terminal window's channel, which shows the file's
// progress, and a 10 MB capture to file with the longest stall of the
// user-interface thread.
#include "bench_support.h"

#include "common/dialogs.h"
#include "common/field_write.h"
#include "comms/terminal_window.h"
#include "components/serialio/serial_port.h"
#include "components/serialio/zmodem_receiver.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct Pair {
    QProcess socat;
    QString a, b;
    explicit Pair(const QString &dir, int n)
    {
        a = dir + QStringLiteral("/pA%1").arg(n);
        b = dir + QStringLiteral("/pB%1").arg(n);
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
        for (int i = 0; i < 500 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i)
            QThread::msleep(5);
        QThread::msleep(30);
    }
    ~Pair()
    {
        socat.terminate();
        socat.waitForFinished(2000);
    }
};

void startSz(QProcess &sz, const QString &device, const QString &file)
{
    sz.setStandardInputFile(device);
    sz.setStandardOutputFile(device);
    sz.setStandardErrorFile(QProcess::nullDevice());
    sz.start(QStringLiteral("sz"), {file});
    sz.waitForStarted();
}

// The capture's file picker, answered.
struct CaptureDialogs : Dialogs {
    QString path;
    QString saveFileName(QWidget *, const SaveDialogOptions &) override { return path; }
};

// Longest gap between two turns of the event loop (1 ms timer), on the wall
// clock and in the thread's processor time: on a machine shared with other
// builds the wall clock also counts waiting for a core.
struct GapMeter {
    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0, longest = 0, lastCpu = threadCpuNs(), longestCpu = 0;
    GapMeter()
    {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed(), cpu = threadCpuNs();
            longest = std::max(longest, now - last);
            longestCpu = std::max(longestCpu, cpu - lastCpu);
            last = now;
            lastCpu = cpu;
        });
        timer.start(1);
    }
};

} // namespace

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    QTemporaryDir dir;
    const qint64 size = 10 << 20;
    const QString file = dir.path() + QStringLiteral("/payload.bin");
    {
        QByteArray data(size, Qt::Uninitialized);
        QRandomGenerator(1).fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
    int run = 0;
    bool ok = true;

    auto oursRun = [&] {
        Pair pair(dir.path(), run++);
        const QString into = dir.path() + QStringLiteral("/ours%1").arg(run);
        SerialPort port;
        ZmodemReceiver rx;
        rx.setFolder(into);
        port.setZmodem(&rx);
        port.setPortName(pair.a);
        port.setOpen(true);
        QProcess sz;
        QEventLoop loop;
        QObject::connect(&sz, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        startSz(sz, pair.b, file);
        loop.exec();
        ok = ok && QFileInfo(into + QStringLiteral("/payload.bin")).size() == size;
    };

    auto rzRun = [&] {
        Pair pair(dir.path(), run++);
        const QString into = dir.path() + QStringLiteral("/rz%1").arg(run);
        QDir().mkpath(into);
        QProcess rz;
        rz.setWorkingDirectory(into);
        rz.setStandardInputFile(pair.a);
        rz.setStandardOutputFile(pair.a);
        rz.setStandardErrorFile(QProcess::nullDevice());
        rz.start(QStringLiteral("rz"), {});
        rz.waitForStarted();
        QProcess sz;
        startSz(sz, pair.b, file);
        sz.waitForFinished(30000);
        // rz may linger on the line after the last file; the file is complete
        // when the sender has ended, as with our receiver.
        rz.kill();
        rz.waitForFinished(2000);
        ok = ok && QFileInfo(into + QStringLiteral("/payload.bin")).size() == size;
    };

    // A terminal window's channel 1, showing the file's progress as it
    // arrives; one window for all runs, made before the first.
    TMarvo_terminal w;
    w.show();
    QCoreApplication::processEvents();
    auto windowRun = [&] {
        Pair pair(dir.path(), run++);
        const QString into = dir.path() + QStringLiteral("/window%1").arg(run);
        w.findChild<ZmodemReceiver *>(QStringLiteral("nrZModem1"))->setFolder(into);
        w.findChild<SerialPort *>(QStringLiteral("nrComm1"))->setPortName(pair.a);
        field::setChecked(w.findChild<QCheckBox *>(QStringLiteral("chkActive1")), true);
        QProcess sz;
        QEventLoop loop;
        QObject::connect(&sz, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        startSz(sz, pair.b, file);
        loop.exec();
        ok = ok && QFileInfo(into + QStringLiteral("/payload.bin")).size() == size;
        field::setChecked(w.findChild<QCheckBox *>(QStringLiteral("chkActive1")), false);
    };

    // Alternating runs, so that a change of machine load hits all alike.
    std::vector<double> oursMs, rzMs, windowMs;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        oursRun();
        oursMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        rzRun();
        rzMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        windowRun();
        windowMs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(rzMs.begin(), rzMs.end());
    std::sort(windowMs.begin(), windowMs.end());
    const double ours = oursMs[oursMs.size() / 2];
    const double theirs = rzMs[rzMs.size() / 2];
    const double inWindow = windowMs[windowMs.size() / 2];
    std::printf("%-48s median %8.3f ms   (n=%zu)\n", "ZMODEM 10 MiB, our receiver", ours, oursMs.size());
    std::printf("%-48s median %8.3f ms   (n=%zu)\n", "ZMODEM 10 MiB, lrzsz rz", theirs, rzMs.size());
    std::printf("%-48s median %8.3f ms   (n=%zu)\n", "ZMODEM 10 MiB, terminal window", inWindow, windowMs.size());

    std::printf("%-48s %8.1f MB/s\n", "our receiver", size / 1e6 / (ours / 1e3));
    std::printf("%-48s %8.1f MB/s\n", "lrzsz rz", size / 1e6 / (theirs / 1e3));
    std::printf("%-48s %8.1f MB/s\n", "terminal window with progress", size / 1e6 / (inWindow / 1e3));
    std::printf("%-48s %8.2f\n", "throughput ratio ours / rz (goal >= 1.0)", theirs / ours);
    std::printf("%-48s %8.2f\n", "throughput ratio window / rz (goal >= 0.9)", theirs / inWindow);

    // Capture of 10 MB of bytes that are no ZMODEM start, from a peer process.
    {
        QByteArray data(size, Qt::Uninitialized);
        QRandomGenerator(2).fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
        data.replace("rz\r", "rZ\r");
        data.replace('\x18', 'x');
        const QString sent = dir.path() + QStringLiteral("/capture_source.bin");
        QFile f(sent);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        f.close();
        auto answers = std::make_unique<CaptureDialogs>();
        answers->path = dir.path() + QStringLiteral("/capture.bin");
        const QString path = answers->path;
        auto previous = setDialogs(std::move(answers));
        Pair pair(dir.path(), run++);
        TMarvo_terminal cw;
        cw.show();
        auto *port = cw.findChild<SerialPort *>(QStringLiteral("nrComm1"));
        port->setPortName(pair.a);
        field::setChecked(cw.findChild<QCheckBox *>(QStringLiteral("chkActive1")), true);
        qint64 received = 0;
        QObject::connect(port, &SerialPort::received, [&](const QByteArray &b) { received += b.size(); });
        auto catFrom = [&](QProcess &cat, const QString &source) {
            cat.setStandardInputFile(source);
            cat.setStandardOutputFile(pair.b);
            cat.start(QStringLiteral("cat"));
        };
        // The first text shown loads fonts and glyphs once; that is not a stall of the capture.
        const QString warm = dir.path() + QStringLiteral("/warm.bin");
        {
            QByteArray all;
            for (int b = 1; b < 256; ++b)
                all.append(b == 0x18 ? 'x' : char(b));
            QFile wf(warm);
            wf.open(QIODevice::WriteOnly);
            wf.write(all.repeated(8));
        }
        QProcess warmCat;
        catFrom(warmCat, warm);
        waitUntil([&] { return received >= 255 * 8; }, 10000);
        received = 0;
        cw.findChild<QAction *>(QStringLiteral("actCapture1"))->trigger();
        QProcess cat;
        QElapsedTimer t;
        t.start();
        GapMeter gaps;
        catFrom(cat, sent);
        waitUntil([&] { return received >= size; }, 60000);
        const double ms = t.nsecsElapsed() / 1e6;
        gaps.timer.stop();
        cw.findChild<QAction *>(QStringLiteral("actStopCapture1"))->trigger();
        port->setOpen(false);
        QFile got(path);
        got.open(QIODevice::ReadOnly);
        const bool same = QCryptographicHash::hash(got.readAll(), QCryptographicHash::Sha256) ==
                          QCryptographicHash::hash(data, QCryptographicHash::Sha256);
        ok = ok && same;
        setDialogs(std::move(previous));
        std::printf("%-48s %8.3f ms   %s\n", "capture 10 MiB, terminal window", ms,
                    same ? "file equal" : "FILE DIFFERS");
        std::printf("%-48s %8lld ms wall, %.1f ms processor (goal < 50)\n", "capture, longest user-interface stall",
                    gaps.longest, gaps.longestCpu / 1e6);
    }
    if (!ok)
        std::printf("a transfer was incomplete\n");
    return ok ? 0 : 1;
}
