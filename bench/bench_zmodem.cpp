// ZMODEM receive throughput: our receiver (port component + ZMODEM receiver in
// the event loop, as a terminal channel runs it) against lrzsz's rz, both fed
// by lrzsz's sz over a fresh socat pty pair each run.
#include "bench_support.h"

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

#include <cstdio>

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

    const double ours = benchMedianMs("ZMODEM 10 MiB, our receiver", 5, [&](int) {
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
        while (rx.active())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ok = ok && QFileInfo(into + QStringLiteral("/payload.bin")).size() == size;
    });

    const double theirs = benchMedianMs("ZMODEM 10 MiB, lrzsz rz", 5, [&](int) {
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
        rz.waitForFinished(30000);
        ok = ok && QFileInfo(into + QStringLiteral("/payload.bin")).size() == size;
    });

    std::printf("%-48s %8.1f MB/s\n", "our receiver", size / 1e6 / (ours / 1e3));
    std::printf("%-48s %8.1f MB/s\n", "lrzsz rz", size / 1e6 / (theirs / 1e3));
    std::printf("%-48s %8.2f\n", "throughput ratio ours / rz (goal >= 1.0)", theirs / ours);
    if (!ok)
        std::printf("a transfer was incomplete\n");
    return ok ? 0 : 1;
}
