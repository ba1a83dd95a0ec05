// ZMODEM receive throughput: our receiver (port component + ZMODEM receiver in
// the event loop, as a terminal channel runs it) against lrzsz's rz, both fed
// by lrzsz's sz over a fresh socat pty pair each run. Each time runs from the
// sender's start to its end (it ends after the receiver confirmed every file).
#include "components/serialio/serial_port.h"
#include "components/serialio/zmodem_receiver.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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

    // Alternating runs, so that a change of machine load hits both alike.
    std::vector<double> oursMs, rzMs;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        oursRun();
        oursMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        rzRun();
        rzMs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(rzMs.begin(), rzMs.end());
    const double ours = oursMs[oursMs.size() / 2];
    const double theirs = rzMs[rzMs.size() / 2];
    std::printf("%-48s median %8.3f ms   (n=%zu)\n", "ZMODEM 10 MiB, our receiver", ours, oursMs.size());
    std::printf("%-48s median %8.3f ms   (n=%zu)\n", "ZMODEM 10 MiB, lrzsz rz", theirs, rzMs.size());

    std::printf("%-48s %8.1f MB/s\n", "our receiver", size / 1e6 / (ours / 1e3));
    std::printf("%-48s %8.1f MB/s\n", "lrzsz rz", size / 1e6 / (theirs / 1e3));
    std::printf("%-48s %8.2f\n", "throughput ratio ours / rz (goal >= 1.0)", theirs / ours);
    if (!ok)
        std::printf("a transfer was incomplete\n");
    return ok ? 0 : 1;
}
