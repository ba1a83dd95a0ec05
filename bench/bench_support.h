#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Runs `step` repeatedly and prints the median and 90th percentile in ms;
// `between` (untimed) runs after each step, e.g. to let deferred painting happen.
inline double benchMedianMs(const char *label, int repetitions, const std::function<void(int)> &step,
                            const std::function<void()> &between = {})
{
    std::vector<double> times;
    times.reserve(repetitions);
    for (int i = 0; i < repetitions; ++i) {
        if (between && i > 0)
            between();
        QElapsedTimer t;
        t.start();
        step(i);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p90 = times[times.size() * 9 / 10];
    std::printf("%-48s median %8.3f ms   p90 %8.3f ms   (n=%d)\n", label, median, p90, repetitions);
    return median;
}

// One key press and release, delivered as a user's keystroke.
inline void sendKey(QObject *target, int code, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}
