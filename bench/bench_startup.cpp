// Start-up: creating every start-up window (hidden) and destroying them again.
#include "app/application.h"
#include "app/startup.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform; the variable must be set before the
    // application object reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer total;
    total.start();
    Application app(argc, argv);
    const qint64 appMs = total.elapsed();
    QElapsedTimer t;
    t.start();
    QWidget *main = startUp();
    // Nanoseconds are used for finer than millisecond resolution.
    const double startMs = t.nsecsElapsed() / 1e6;
    main->show();
    // One event turn lets the show take effect before the total is read.
    QCoreApplication::processEvents();
    std::printf("%-48s %8.1f ms\n", "application object", double(appMs));
    std::printf("%-48s %8.1f ms\n", "startUp(): all start-up windows created", startMs);
    std::printf("%-48s %8.1f ms\n", "to main window shown", total.nsecsElapsed() / 1e6);
    return 0;
}
