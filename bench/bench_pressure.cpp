// Pressure converter: one keystroke in the value field to the result shown
// (conversion, field write and the repaint of the fields that changed, forced
// inside the timed part), on the real window offscreen.
#include "bench_support.h"
#include "utilities/pressure_window.h"

#include <QComboBox>
#include <QLineEdit>

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    // Start-up makes one, hidden.
    benchMedianMs("pressure window created (hidden)", 50, [](int) { delete new TPressureConvert(); });
    TPressureConvert *window = createWindow(PressureConvert);
    window->show();
    window->findChild<QComboBox *>(QStringLiteral("To_Pressure"))->setCurrentIndex(1);
    auto *value = window->findChild<QLineEdit *>(QStringLiteral("Multiply"));
    auto *result = window->findChild<QLineEdit *>(QStringLiteral("Pressureresult"));
    value->setFocus();
    value->end(false);
    QCoreApplication::processEvents();

    const double median = benchMedianMs(
        "pressure keystroke to result, repainted", 1000,
        [&](int i) {
            if (i % 2 == 0)
                sendKey(value, Qt::Key_5, QStringLiteral("5"));
            else
                sendKey(value, Qt::Key_Backspace, QString());
            value->repaint();
            result->repaint();
        },
        [] { QCoreApplication::processEvents(); });
    std::printf("%s\n", median < 1.0 ? "under 1 ms" : "OVER 1 ms");
    return 0;
}
