#pragma once

#include "app/application.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

struct OffscreenPlatform {
    OffscreenPlatform()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// The program as a user starts it: the application, every start-up window and
// the main window shown (offscreen unless QT_QPA_PLATFORM says otherwise).
struct BenchProgram : OffscreenPlatform {
    BenchProgram(int &argc, char **argv) : app(argc, argv), main(startUp()) { main->show(); }
    Application app;
    QWidget *main;
};

// CPU time of this thread in ns: on a machine shared with other work, the
// wall clock also counts the time the benchmark waited for a core.
inline qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Runs `step` repeatedly and prints the median and 90th percentile in ms;
// `between` (untimed) runs after each step, e.g. to let deferred painting happen.
// QUILLMAR_BENCH_CLOCK=thread times the thread's CPU time instead of the wall clock.
// QUILLMAR_BENCH_ONLY=text runs only the benchmarks whose label holds the text
// (the others report 0), e.g. to profile one of them.
inline double benchMedianMs(const char *label, int repetitions, const std::function<void(int)> &step,
                            const std::function<void()> &between = {})
{
    static const bool cpuClock = qgetenv("QUILLMAR_BENCH_CLOCK") == "thread";
    static const QByteArray only = qgetenv("QUILLMAR_BENCH_ONLY");
    if (!only.isEmpty() && !QByteArray(label).contains(only))
        return 0;
    std::vector<double> times;
    times.reserve(repetitions);
    for (int i = 0; i < repetitions; ++i) {
        if (between && i > 0)
            between();
        QElapsedTimer t;
        t.start();
        const qint64 cpu0 = cpuClock ? threadCpuNs() : 0;
        step(i);
        times.push_back((cpuClock ? threadCpuNs() - cpu0 : t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p90 = times[times.size() * 9 / 10];
    std::printf("%-48s median %8.3f ms   p90 %8.3f ms   (n=%d)\n", label, median, p90, repetitions);
    return median;
}

// Runs the posted layouts, then paints `widgets` (of one window) at once, each
// exactly once, together with whatever else in the window waits to be
// painted: QWidget::repaint() paints every dirty widget of its window, so
// repainting the widgets one by one would paint some of them twice.
inline void paintNow(const QList<QWidget *> &widgets)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *widget : widgets)
        widget->update();
    if (!widgets.isEmpty())
        widgets.front()->repaint();
}

// One key press and release, delivered as a user's keystroke.
inline void sendKey(QObject *target, int code, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// One turn of the event loop as the program's own loop makes it: asleep until
// there is something to do (at most 5 ms, so a caller can check its condition).
// A loop that polls without sleeping keeps the user-interface thread busy, and
// on a loaded machine a thread that never sleeps waits longer for a processor
// when work comes.
inline void eventLoopTurn()
{
    QTimer wake;
    wake.start(5);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Turns the event loop until done() holds or ms have passed.
inline void waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        eventLoopTurn();
}
