// Gyro speed-error window: one keystroke in the latitude field to every result
// shown (model, label writes and the repaint of the labels that changed, forced
// inside the timed part), on the real window offscreen.
#include "bench_support.h"
#include "utilities/gyro_window.h"

#include <QLabel>
#include <QLineEdit>

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    TGyrospeederror *window = createWindow(Gyrospeederror);
    window->show();
    QCoreApplication::processEvents();

    auto *latitude = window->findChild<QLineEdit *>(QStringLiteral("Positioninput"));
    window->findChild<QLineEdit *>(QStringLiteral("Speedinput"))->setText(QStringLiteral("9.5"));
    latitude->setText(QStringLiteral("58"));
    // The field typed into and the twelve labels that change.
    QList<QWidget *> changed{latitude, window->findChild<QLabel *>(QStringLiteral("Error"))};
    for (const GyroRange &range : gyroRanges)
        changed << window->findChild<QLabel *>(QString::fromLatin1(range.name));
    latitude->setFocus();
    latitude->end(false);
    QCoreApplication::processEvents();

    // Alternately types "5" after the latitude and deletes it: 58 and 585,
    // which is held at 89, so every keystroke changes every result.
    const double median = benchMedianMs(
        "gyro keystroke to results, repainted", 1000,
        [&](int i) {
            if (i % 2 == 0)
                sendKey(latitude, Qt::Key_5, QStringLiteral("5"));
            else
                sendKey(latitude, Qt::Key_Backspace, QString());
            for (QWidget *w : changed)
                w->repaint();
        },
        [] { QCoreApplication::processEvents(); });
    std::printf("%s\n", median < 1.0 ? "under 1 ms" : "OVER 1 ms");
    return 0;
}
